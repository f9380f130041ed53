/*
 * Looks up what a key or gamepad button does in constant tables, where the first row that fits
 * decides. A key going down has to fit a row's key, its modifiers and the place it applies in; a
 * key going up is matched by key alone, and only against the tilt rows. No state is kept between
 * calls, so each answer depends only on the arguments.
 */
#include "platform/sdl/KeyBindings.h"

namespace pomelo::platform::sdl {

namespace {

// A steering row and a menu row can never fit the same press, so Left and Right can have one of
// each in either order.
enum class Where { anywhere, steering, menu };
enum class Modifier { any, none, shift, ctrl };

// A key is named by its position (scancode) when where it lies matters, as for A and D beside
// each other, and by what it says (keycode) when the letter matters, as for P and Ctrl+Q.
struct Binding {
    // Exactly one of scancode and keycode is set in each row; the other stays at its unknown
    // value, which keyMatches() uses to tell the two kinds apart.
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    SDL_Keycode keycode = SDLK_UNKNOWN;
    Modifier modifier = Modifier::any;
    Where where = Where::anywhere;
    KeyAction action;
};

// Modifiers are left open, so Shift+A still tilts.
constexpr Binding byPosition(SDL_Scancode key, Where where, KeyAction action) {
    return {key, SDLK_UNKNOWN, Modifier::any, where, action};
}
constexpr Binding byName(SDL_Keycode key, Modifier modifier, KeyAction action) {
    return {SDL_SCANCODE_UNKNOWN, key, modifier, Where::anywhere, action};
}
constexpr KeyAction tilt(TiltKey key) {
    return {KeyCommand::tilt, key};
}
// A command ignores the tilt key, but KeyAction's operator== compares it, so it is set to the same
// value as the default member.
constexpr KeyAction command(KeyCommand c) {
    return {c, TiltKey::leftArrow};
}

constexpr Binding kBindings[] = {
    byPosition(SDL_SCANCODE_LEFT, Where::steering, tilt(TiltKey::leftArrow)),
    byPosition(SDL_SCANCODE_RIGHT, Where::steering, tilt(TiltKey::rightArrow)),
    byPosition(SDL_SCANCODE_A, Where::anywhere, tilt(TiltKey::a)),
    byPosition(SDL_SCANCODE_D, Where::anywhere, tilt(TiltKey::d)),
    byPosition(SDL_SCANCODE_LEFT, Where::menu, command(KeyCommand::focusPrevious)),
    byPosition(SDL_SCANCODE_RIGHT, Where::menu, command(KeyCommand::focusNext)),
    byPosition(SDL_SCANCODE_UP, Where::anywhere, command(KeyCommand::focusPrevious)),
    byPosition(SDL_SCANCODE_DOWN, Where::anywhere, command(KeyCommand::focusNext)),
    byName(SDLK_TAB, Modifier::shift, command(KeyCommand::focusPrevious)),
    byName(SDLK_TAB, Modifier::none, command(KeyCommand::focusNext)),
    byName(SDLK_RETURN, Modifier::any, command(KeyCommand::pressFocused)),
    byName(SDLK_KP_ENTER, Modifier::any, command(KeyCommand::pressFocused)),
    byName(SDLK_SPACE, Modifier::any, command(KeyCommand::pressFocused)),
    byName(SDLK_ESCAPE, Modifier::any, command(KeyCommand::back)),
    byName(SDLK_p, Modifier::none, command(KeyCommand::pause)),
    byName(SDLK_F11, Modifier::any, command(KeyCommand::toggleFullscreen)),
    byName(SDLK_q, Modifier::ctrl, command(KeyCommand::quit)),
};

// Caps Lock and Num Lock are in none of these masks, so they never stop a binding. The GUI key
// counts as Alt.
bool modifierMatches(Modifier wanted, Uint16 held) {
    const bool shift = (held & KMOD_SHIFT) != 0;
    const bool ctrl = (held & KMOD_CTRL) != 0;
    const bool alt = (held & (KMOD_ALT | KMOD_GUI)) != 0;
    switch (wanted) {
        case Modifier::any:
            return true;
        case Modifier::none:
            return !shift && !ctrl && !alt;
        case Modifier::shift:
            return shift && !ctrl && !alt;
        case Modifier::ctrl:
            // Shift is let through here: Ctrl+Shift+Q quits as Ctrl+Q does.
            return ctrl && !alt;
    }
    return false;
}

bool keyMatches(const Binding& binding, const SDL_Keysym& key) {
    if (binding.scancode != SDL_SCANCODE_UNKNOWN) return binding.scancode == key.scancode;
    return binding.keycode == key.sym;
}

bool placeMatches(Where where, KeyContext context) {
    if (where == Where::anywhere) return true;
    // Compares two yes-or-no answers: a menu row in the menu context gives false == false, which
    // fits.
    return (where == Where::steering) == (context == KeyContext::steering);
}

}  // namespace

std::optional<KeyAction> actionForKeyDown(const SDL_Keysym& key, KeyContext context) {
    for (const Binding& binding : kBindings) {
        if (keyMatches(binding, key) && modifierMatches(binding.modifier, key.mod) &&
            placeMatches(binding.where, context)) {
            return binding.action;
        }
    }
    return std::nullopt;
}

std::optional<TiltKey> tiltKeyReleasedBy(const SDL_Keysym& key) {
    for (const Binding& binding : kBindings) {
        // The command test skips the focus rows that share Left and Right; place and modifiers are
        // not asked, since either may have changed while the key was down.
        if (binding.action.command == KeyCommand::tilt && keyMatches(binding, key)) {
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
    // A button without a row pauses.
    return command(KeyCommand::pause);
}

}  // namespace pomelo::platform::sdl
