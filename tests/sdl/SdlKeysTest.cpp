#include <gtest/gtest.h>

#include "platform/sdl/SdlKeys.h"

namespace pomelo::platform::sdl {
namespace {

SDL_Keysym key(SDL_Scancode scancode, SDL_Keycode sym) {
    SDL_Keysym k;
    SDL_zero(k);
    k.scancode = scancode;
    k.sym = sym;
    return k;
}

TEST(SdlKeys, TiltKeysGoByPlaceAndShortcutsByLetter) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        Key named;
    };
    const Case cases[] = {
        {"Left", key(SDL_SCANCODE_LEFT, SDLK_LEFT), Key::left},
        // On an AZERTY keyboard the key at A's place says Q: it is where A lies that tilts,
        // and the key that says Q is Ctrl+Q's.
        {"A's place, AZERTY", key(SDL_SCANCODE_A, SDLK_q), Key::a},
        {"Q, AZERTY", key(SDL_SCANCODE_Q, SDLK_a), Key::other},
        {"the keypad's Enter", key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), Key::enter},
        {"P on Dvorak", key(SDL_SCANCODE_R, SDLK_p), Key::p},
        {"an unbound key", key(SDL_SCANCODE_K, SDLK_k), Key::other},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOf(c.key), c.named) << c.what;
    const KeyModifiers altTab = modifiersOf(KMOD_LALT);
    EXPECT_TRUE(altTab.alt);
    EXPECT_FALSE(altTab.shift || altTab.ctrl);
    EXPECT_TRUE(modifiersOf(KMOD_RSHIFT).shift);
    EXPECT_TRUE(modifiersOf(KMOD_LGUI).alt) << "the system key is the window manager's, as Alt";
}

}  // namespace
}  // namespace pomelo::platform::sdl
