/*
 * Translates SDL's key symbols and modifier bits into the platform's own types, keeping no state.
 */
#include "platform/sdl/SdlKeys.h"

namespace pomelo::platform::sdl {

// Position is tried before letter. On an AZERTY layout the key lying at scancode A types Q, yet it
// gives Key::a and does not reach the keycode switch.
Key keyOf(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_LEFT:
            return Key::left;
        case SDL_SCANCODE_RIGHT:
            return Key::right;
        case SDL_SCANCODE_UP:
            return Key::up;
        case SDL_SCANCODE_DOWN:
            return Key::down;
        case SDL_SCANCODE_A:
            return Key::a;
        case SDL_SCANCODE_D:
            return Key::d;
        default:
            break;
    }
    switch (key.sym) {
        case SDLK_TAB:
            return Key::tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_ESCAPE:
            return Key::escape;
        case SDLK_p:
            return Key::p;
        case SDLK_q:
            return Key::q;
        case SDLK_F11:
            return Key::f11;
        default:
            return Key::other;
    }
}

// The KMOD masks join left and right keys, so either side counts; Alt and GUI share the third
// flag.
KeyModifiers modifiersOf(Uint16 held) {
    return {(held & KMOD_SHIFT) != 0, (held & KMOD_CTRL) != 0, (held & (KMOD_ALT | KMOD_GUI)) != 0};
}

}  // namespace pomelo::platform::sdl
