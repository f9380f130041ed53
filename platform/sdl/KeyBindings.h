#pragma once

// What each key does in the window, in one table (KeyBindings.cpp):
//
//     Left, Right     tilt where the accelerometer is listened to; elsewhere move the focus
//     A, D            tilt (by position: where A and D lie on a QWERTY keyboard)
//     Up, Down        move the focus
//     Tab, Shift+Tab  move the focus
//     Enter, Space    press the focused button
//     Escape          the screen's way back; where there is none, pause
//     P               pause
//     F11             fullscreen
//     Ctrl+Q          quit
//
// While paused, any key (but F11 and Ctrl+Q) resumes and does nothing else. Only a key going
// down acts; a tilt key going up stops tilting on any screen, so that a key held while the
// screen changed does not stay held.

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/sdl/Gamepads.h"
#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {

enum class KeyCommand {
    tilt,
    focusNext,
    focusPrevious,
    pressFocused,
    back,
    pause,
    toggleFullscreen,
    quit,
};

struct KeyAction {
    KeyCommand command = KeyCommand::tilt;
    TiltKey tiltKey = TiltKey::leftArrow;  // for KeyCommand::tilt
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// Whether the shown screen is steered by tilt (someone listens to the accelerometer).
enum class KeyContext { menu, steering };

// What a key going down does; nothing for a key without a binding.
std::optional<KeyAction> actionForKeyDown(const SDL_Keysym& key, KeyContext context);
// The tilt key a key going up releases, on any screen.
std::optional<TiltKey> tiltKeyReleasedBy(const SDL_Keysym& key);
// A gamepad button does what its key does: the D-pad moves the focus (up and left back, down
// and right on), A presses like Enter, B is Escape, Start is P.
KeyAction actionForPadButton(PadButton button);

// The table above for players, in sentences, for the game's own help screen. (--help shows the
// table itself: platform/desktop/ApplicationMain.cpp.)
std::string_view controlsForPlayers();

}  // namespace pomelo::platform::sdl
