/*
 * Checks the pure mapping from an SDL key press and the current screen's context to an action, and
 * the separate mapping from a key release to the tilt it ends. No window or event queue is needed,
 * since the key symbols are built by hand. A press that means nothing gives an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/sdl/KeyBindings.h"

namespace pomelo::platform::sdl {
namespace {

// Takes the scancode, which is the key's place, and the keycode, which is what it says,
// separately, so that a case can describe a layout where the two differ.
SDL_Keysym key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k;
    SDL_zero(k);
    k.scancode = scancode;
    k.sym = sym;
    k.mod = mod;
    return k;
}

// Tilting carries the key that causes it, because left and right arrow, A and D are told apart;
// the other commands stand alone.
constexpr KeyAction tilt(TiltKey k) {
    return {KeyCommand::tilt, k};
}

TEST(KeyBindings, ArrowsTiltWhereTheCloudIsSteeredAndMoveTheFocusElsewhere) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        KeyContext context;
        std::optional<KeyAction> action;
    };
    // Context changes the meaning of the left and right arrows, while A tilts in both contexts.
    // Modifiers are given as one side's key, left Shift or right Ctrl, so a binding that demanded
    // both sides at once would fail here.
    const Case cases[] = {
        {"Left in a game", key(SDL_SCANCODE_LEFT, SDLK_LEFT), KeyContext::steering,
         tilt(TiltKey::leftArrow)},
        {"Right in a game", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), KeyContext::steering,
         tilt(TiltKey::rightArrow)},
        {"Left on a menu", key(SDL_SCANCODE_LEFT, SDLK_LEFT), KeyContext::menu,
         KeyAction{KeyCommand::focusPrevious}},
        {"Right on a menu", key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), KeyContext::menu,
         KeyAction{KeyCommand::focusNext}},
        {"A on a menu", key(SDL_SCANCODE_A, SDLK_a), KeyContext::menu, tilt(TiltKey::a)},
        // On an AZERTY keyboard the key at A's place says Q: it is where A lies that tilts.
        {"A's place, AZERTY", key(SDL_SCANCODE_A, SDLK_q), KeyContext::steering, tilt(TiltKey::a)},
        {"D in a game", key(SDL_SCANCODE_D, SDLK_d), KeyContext::steering, tilt(TiltKey::d)},
        {"Down in a game", key(SDL_SCANCODE_DOWN, SDLK_DOWN), KeyContext::steering,
         KeyAction{KeyCommand::focusNext}},
        {"Up on a menu", key(SDL_SCANCODE_UP, SDLK_UP), KeyContext::menu,
         KeyAction{KeyCommand::focusPrevious}},
        {"Tab", key(SDL_SCANCODE_TAB, SDLK_TAB), KeyContext::steering,
         KeyAction{KeyCommand::focusNext}},
        {"Shift+Tab", key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), KeyContext::menu,
         KeyAction{KeyCommand::focusPrevious}},
        {"Alt+Tab, the window manager's", key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LALT),
         KeyContext::menu, std::nullopt},
        {"Enter", key(SDL_SCANCODE_RETURN, SDLK_RETURN), KeyContext::menu,
         KeyAction{KeyCommand::pressFocused}},
        {"Space", key(SDL_SCANCODE_SPACE, SDLK_SPACE), KeyContext::steering,
         KeyAction{KeyCommand::pressFocused}},
        {"Escape", key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), KeyContext::steering,
         KeyAction{KeyCommand::back}},
        {"P", key(SDL_SCANCODE_P, SDLK_p), KeyContext::steering, KeyAction{KeyCommand::pause}},
        {"Ctrl+Q", key(SDL_SCANCODE_Q, SDLK_q, KMOD_RCTRL), KeyContext::menu,
         KeyAction{KeyCommand::quit}},
        {"Q alone", key(SDL_SCANCODE_Q, SDLK_q), KeyContext::menu, std::nullopt},
        {"F11", key(SDL_SCANCODE_F11, SDLK_F11), KeyContext::menu,
         KeyAction{KeyCommand::toggleFullscreen}},
        {"an unbound key", key(SDL_SCANCODE_K, SDLK_k), KeyContext::steering, std::nullopt},
    };
    for (const Case& c : cases) {
        // Compares whole optionals, so an unbound key must give no action at all and a tilt must
        // also name the right key.
        EXPECT_EQ(actionForKeyDown(c.key, c.context), c.action) << c.what;
    }
}

// A release is looked up without a context. A key pressed in a game may be let go after a menu has
// opened, and its tilt must end there too, or the cloud would go on being steered.
TEST(KeyBindings, ReleasingATiltKeyStopsItsTiltOnAnyScreen) {
    EXPECT_EQ(tiltKeyReleasedBy(key(SDL_SCANCODE_RIGHT, SDLK_RIGHT)), TiltKey::rightArrow);
    EXPECT_EQ(tiltKeyReleasedBy(key(SDL_SCANCODE_A, SDLK_q)), TiltKey::a);
    // Up moves the focus and does not tilt, so its release has nothing to stop.
    EXPECT_EQ(tiltKeyReleasedBy(key(SDL_SCANCODE_UP, SDLK_UP)), std::nullopt);
}

}  // namespace
}  // namespace pomelo::platform::sdl
