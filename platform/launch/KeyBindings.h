#pragma once

// What each key and gamepad button does, on every front end, in one table (kBindings in
// KeyBindings.cpp; what players are told of it is in ControlsText.cpp). A front end names the
// key that went down (Key) and hands it to the session, which acts on it.
//
// - Left and Right tilt while a game is being played (KeyContext::steering) and move the focus
//   elsewhere; A and D always tilt. Up, Down, Tab and Shift+Tab move the focus; Enter and Space
//   press the focused button (the first one, while none is focused); Escape is the screen's way
//   back, and pauses where there is none; P pauses; F11 and Ctrl+Q are the front end's.
// - While paused, any key but F11 and Ctrl+Q plays on and does nothing else (a tilt key is held
//   all the same).
// - Only a key going down acts; a tilt key going up stops tilting on any screen, so that a key
//   held while the screen changed does not stay held.
//
// Keys are named by where they lie on a US keyboard where that matters (A and D side by side,
// the arrows), and by their letter where the letter matters (P, Q): a front end maps its own
// events accordingly.

#include <optional>

#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform {

// `other` is any key the game has no use for (which still plays on from a pause).
enum class Key { left, right, up, down, a, d, tab, enter, space, escape, p, q, f11, other };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // Alt, or the system key (the window manager's)
};

enum class PadButton { up, down, left, right, a, b, start };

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
std::optional<KeyAction> actionForKeyDown(Key key, KeyModifiers modifiers, KeyContext context);
// The tilt key a key going up releases, on any screen.
std::optional<TiltKey> tiltKeyReleasedBy(Key key);
// A gamepad button does what its key does: the D-pad moves the focus (up and left back, down
// and right on), A presses like Enter, B is Escape, Start is P.
KeyAction actionForPadButton(PadButton button);

}  // namespace pomelo::platform
