#pragma once

// SDL's keys as the platform names them (platform/launch/KeyBindings.h): A and D, and the
// arrows, by where they lie (scancodes), so that A and D sit side by side on any layout; P and
// Q by the letter they say (keycodes), as shortcuts go.

#include <SDL.h>

#include "platform/launch/KeyBindings.h"

namespace pomelo::platform::sdl {

// Key::other for a key the game has no use for.
Key keyOf(const SDL_Keysym& key);
KeyModifiers modifiersOf(Uint16 held);

}  // namespace pomelo::platform::sdl
