#pragma once

// How large the window opens: a whole scale of the 320 x 480 point screen that fits the
// display's usable area (free of panels) with room left for the window's own frame and title
// bar, which the window manager adds around it. Needs no SDL.

#include <optional>

#include "platform/Geometry.h"

namespace pomelo::platform::sdl {

struct WindowScale {
    int scale = 1;
    bool lowered = false;  // the scale asked for did not fit
};

// Room kept for the frame a window manager draws around the window: a title bar above, thin
// borders elsewhere.
inline constexpr Size kWindowFrameAllowance = makeSize(16, 64);

// Without `asked`, the largest scale that fits (at least 1); an asked scale is kept if it fits
// and lowered to that largest scale if it does not.
WindowScale chooseWindowScale(Size content, Size usable, std::optional<int> asked);

}  // namespace pomelo::platform::sdl
