#pragma once

// The desktop's pause sign: the last picture dimmed, with "Paused" across it and what plays on.
// The window draws it while the loop is paused (the window lost the focus, was minimised, or
// the player pressed P); it is the window's own, not a screen of the game's.

#include "platform/DrawList.h"

namespace pomelo::platform::sdl {

// Appends the sign to `picture`, a picture of the 320 x 480 point screen.
void appendPauseOverlay(DrawList& picture);

}  // namespace pomelo::platform::sdl
