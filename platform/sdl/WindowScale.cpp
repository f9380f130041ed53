/*
 * Caps the window's scale by whichever of width and height is tighter.
 */
#include "platform/sdl/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace pomelo::platform::sdl {

WindowScale chooseWindowScale(Size content, Size usable, std::optional<int> asked) {
    int fits = 1;
    // Empty content would divide by zero, so it keeps 1.
    if (content.width > 0 && content.height > 0) {
        const float across = (usable.width - kWindowFrameAllowance.width) / content.width;
        const float down = (usable.height - kWindowFrameAllowance.height) / content.height;
        // For 320 x 480 in 1920 x 1080, min(5.95, 2.12) floors to 2.
        fits = std::max(1, static_cast<int>(std::floor(std::min(across, down))));
    }
    if (!asked) return {fits, false};
    if (*asked <= fits) return {*asked, false};
    return {fits, true};
}

}  // namespace pomelo::platform::sdl
