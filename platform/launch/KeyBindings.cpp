/*
 * Decides what a key or gamepad button does by looking it up in constant tables, keeping no state
 * between calls. A key press is matched on the key, the modifiers held and whether the player is
 * steering, and the first row that fits gives the action. A release is looked up in the same table
 * by key alone, and gamepad buttons have a small table of their own.
 */
#include "platform/launch/KeyBindings.h"

namespace pomelo::platform {

namespace {

enum class Where { anywhere, steering, menu };
enum class Modifier { any, none, shift, ctrl };

struct Binding {
    Key key;
    Modifier modifier = Modifier::any;
    Where where = Where::anywhere;
    KeyAction action;
};

constexpr KeyAction tilt(TiltKey key) {
    return {KeyCommand::tilt, key};
}
// The tilt key is only a filler here, as KeyAction needs one; it means something only when the
// command is tilt.
constexpr KeyAction command(KeyCommand c) {
    return {c, TiltKey::leftArrow};
}

// The left and right arrows have two rows each, told apart by place: they tilt while steering and
// move the focus elsewhere. Tab's two rows differ by modifier, so Ctrl+Tab and Alt+Tab fit neither
// and give no action.
constexpr Binding kBindings[] = {
    {Key::left, Modifier::any, Where::steering, tilt(TiltKey::leftArrow)},
    {Key::right, Modifier::any, Where::steering, tilt(TiltKey::rightArrow)},
    {Key::a, Modifier::any, Where::anywhere, tilt(TiltKey::a)},
    {Key::d, Modifier::any, Where::anywhere, tilt(TiltKey::d)},
    {Key::left, Modifier::any, Where::menu, command(KeyCommand::focusPrevious)},
    {Key::right, Modifier::any, Where::menu, command(KeyCommand::focusNext)},
    {Key::up, Modifier::any, Where::anywhere, command(KeyCommand::focusPrevious)},
    {Key::down, Modifier::any, Where::anywhere, command(KeyCommand::focusNext)},
    {Key::tab, Modifier::shift, Where::anywhere, command(KeyCommand::focusPrevious)},
    {Key::tab, Modifier::none, Where::anywhere, command(KeyCommand::focusNext)},
    {Key::enter, Modifier::any, Where::anywhere, command(KeyCommand::pressFocused)},
    {Key::space, Modifier::any, Where::anywhere, command(KeyCommand::pressFocused)},
    {Key::escape, Modifier::any, Where::anywhere, command(KeyCommand::back)},
    {Key::p, Modifier::none, Where::anywhere, command(KeyCommand::pause)},
    {Key::f11, Modifier::any, Where::anywhere, command(KeyCommand::toggleFullscreen)},
    {Key::q, Modifier::ctrl, Where::anywhere, command(KeyCommand::quit)},
};

bool modifierMatches(Modifier wanted, KeyModifiers held) {
    switch (wanted) {
        case Modifier::any:
            return true;
        case Modifier::none:
            return !held.shift && !held.ctrl && !held.alt;
        case Modifier::shift:
            return held.shift && !held.ctrl && !held.alt;
        case Modifier::ctrl:
            // Shift is not looked at, so Ctrl+Shift+Q quits just as Ctrl+Q does.
            return held.ctrl && !held.alt;
    }
    return false;
}

bool placeMatches(Where where, KeyContext context) {
    if (where == Where::anywhere) return true;
    // Where is steering or menu by now, and the two sides must agree: a menu row fits any context
    // but steering.
    return (where == Where::steering) == (context == KeyContext::steering);
}

}  // namespace

std::optional<KeyAction> actionForKeyDown(Key key, KeyModifiers modifiers, KeyContext context) {
    for (const Binding& binding : kBindings) {
        if (binding.key == key && modifierMatches(binding.modifier, modifiers) &&
            placeMatches(binding.where, context)) {
            return binding.action;
        }
    }
    return std::nullopt;
}

std::optional<TiltKey> tiltKeyReleasedBy(Key key) {
    for (const Binding& binding : kBindings) {
        // Modifiers and context are left out on purpose of the test: a tilt key pressed while
        // steering must still be let go if a menu has opened or Shift has gone down since.
        // Checking the command skips the arrows' focus rows, so left gives leftArrow whatever the
        // order of the rows.
        if (binding.action.command == KeyCommand::tilt && binding.key == key) {
            return binding.action.tiltKey;
        }
    }
    return std::nullopt;
}

KeyAction actionForPadButton(PadButton button) {
    struct PadBinding {
        PadButton button;
        KeyCommand command;
    };
    constexpr PadBinding kPad[] = {
        {PadButton::up, KeyCommand::focusPrevious}, {PadButton::left, KeyCommand::focusPrevious},
        {PadButton::down, KeyCommand::focusNext},   {PadButton::right, KeyCommand::focusNext},
        {PadButton::a, KeyCommand::pressFocused},   {PadButton::b, KeyCommand::back},
        {PadButton::start, KeyCommand::pause},
    };
    for (const PadBinding& b : kPad) {
        if (b.button == button) return command(b.command);
    }
    return command(KeyCommand::pause);
}

}  // namespace pomelo::platform
