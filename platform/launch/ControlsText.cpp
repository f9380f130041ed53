#include "platform/launch/ControlsText.h"

namespace pomelo::platform {

std::string_view desktopControlsForPlayers() {
    return "Hold Left or Right (or A and D) to tilt, or use a gamepad's left stick or its motion "
           "sensor. Tab or the arrow keys pick a button, Enter presses it, Esc goes back, "
           "P pauses.";
}

std::string_view desktopControlsTable() {
    return "Controls:\n"
           "  Left, Right, A, D   tilt while held (Left and Right move the focus where no game\n"
           "                      is being played); let go, and what steered before steers\n"
           "  Tab, Up, Down       move the focus ring over the buttons (Shift+Tab goes back)\n"
           "  Enter, Space        press the focused button\n"
           "  Escape              back; pause where there is no way back\n"
           "  P                   pause; any key, click or gamepad button plays on\n"
           "  F11                 fullscreen\n"
           "  Ctrl+Q              quit\n"
           "  gamepad             left stick or motion sensor tilts (the one moved last);\n"
           "                      D-pad moves the focus, A presses, B is back, Start pauses\n";
}

std::string_view browserControlsForPlayers() {
    return "Tilt your phone to steer. Without motion data, hold Left or Right (or A and D), or "
           "hold "
           "a finger on the left or right half of the screen.";
}

std::string_view desktopPauseHint() {
    return "Click or press a key to play on";
}

std::string_view browserPauseHint() {
    return "Tap to play on";
}

}  // namespace pomelo::platform
