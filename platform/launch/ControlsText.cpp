/*
 * Holds the player-facing wording for the desktop and browser front ends. Most functions return a
 * view of a string literal, which lives as long as the program, so callers may keep the view
 * without copying it. The controls table is the exception: it is put together on each call and
 * returned as a string the caller owns.
 */
#include "platform/launch/ControlsText.h"

#include <utility>

#include "platform/launch/CommandLine.h"

namespace pomelo::platform {

std::string_view desktopControlsForPlayers() {
    return "Hold Left or A to tilt left, Right or D to tilt right, or use a gamepad's left stick "
           "or motion sensor. Tab or the arrow keys pick a button, Enter presses it, Esc goes "
           "back, P pauses, F11 toggles full screen, Ctrl+Q quits.";
}

std::string desktopControlsTable() {
    std::string table = "Controls:\n";
    // Each row is written as a std::pair so that the braced list has one element type, a pair of
    // two const char pointers; the loop could not deduce a type from bare nested braces.
    for (const auto& [keys, what] : {
             std::pair{"Left, Right, A, D",
                       "tilt while held, then give the steering back to what had it; Left and "
                       "Right move the focus where no game is played"},
             std::pair{"Tab, Up, Down",
                       "move the focus ring over the buttons (Shift+Tab goes back)"},
             std::pair{"Enter, Space", "press the focused button"},
             std::pair{"Escape", "back; pause where there is no way back"},
             std::pair{"P", "pause; any key, click or gamepad button plays on"},
             std::pair{"F11", "fullscreen"},
             std::pair{"Ctrl+Q", "quit"},
             std::pair{"gamepad",
                       "left stick or motion sensor tilts (the one moved last); D-pad moves the "
                       "focus, A presses, B is back, Start pauses"},
         }) {
        // No newline is added here because helpLine ends its row with one. The longest term,
        // "Left, Right, A, D", has 17 characters and starts two columns in, so it ends at column
        // 19, short of kHelpColumn (22), and its description starts on the same line. A longer
        // term would push its description down a line.
        table += helpLine(keys, what);
    }
    return table;
}

std::string_view browserControlsForPlayers() {
    return "Tilt your phone to steer. Without motion data, hold Left or A to tilt left, Right "
           "or D to tilt right, or hold a finger on the left or right half of the screen.";
}

std::string_view desktopBotSign() {
    return "A bot is playing: press a key or click to take over";
}

std::string_view browserBotSign() {
    return "A bot is playing: tap or press a key to take over";
}

std::string_view desktopReplaySign() {
    return "A replay is playing: press a key or click to take over";
}

std::string_view browserReplaySign() {
    return "A replay is playing: tap or press a key to take over";
}

std::string_view desktopPauseHint() {
    return "Click or press a key to play on";
}

std::string_view browserPauseHint() {
    return "Tap to play on";
}

}  // namespace pomelo::platform
