#pragma once

// What each key does in the window, in one table (kBindings in KeyBindings.cpp; what players
// are told of it is in platform/launch/ControlsText.cpp). Left and Right tilt only while a game
// is being played (KeyContext::steering) and move the focus elsewhere; A and D always tilt.
//
// While paused, any key (but F11 and Ctrl+Q) resumes and does nothing else. Only a key going
// down acts; a tilt key going up stops tilting on any screen, so that a key held while the
// screen changed does not stay held.

#include <SDL.h>

#include <optional>

#include "platform/launch/TiltArbiter.h"
#include "platform/sdl/Gamepads.h"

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

// Whether a game is being played on the screen shown (SessionStatus::playing).
enum class KeyContext { menu, steering };

// What a key going down does; nothing for a key without a binding.
std::optional<KeyAction> actionForKeyDown(const SDL_Keysym& key, KeyContext context);
// The tilt key a key going up releases, on any screen.
std::optional<TiltKey> tiltKeyReleasedBy(const SDL_Keysym& key);
// A gamepad button does what its key does: the D-pad moves the focus (up and left back, down
// and right on), A presses like Enter, B is Escape, Start is P.
KeyAction actionForPadButton(PadButton button);

}  // namespace pomelo::platform::sdl
