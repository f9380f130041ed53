/*
 * Walks the layers from front to back, collecting the visible parts of opaque ones, and marks a
 * layer as showing unless one of those parts contains all that is visible of it.
 */
#include "platform/sdl/Occlusion.h"

#include <algorithm>

namespace pomelo::platform::sdl {

// Shared edges count as inside, so a rectangle contains itself.
bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch have no overlap: x from 0 to 10 and from 10 to 20 give x0 = x1 =
    // 10.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<bool> showingLayers(const std::vector<Layer>& layers, const PixelRect& visible) {
    std::vector<bool> showing(layers.size(), false);
    // Only single covering layers are considered, not unions of several: the layers that
    // matter are whole-screen backgrounds, each covered by one whole-screen image.
    std::vector<PixelRect> coverAbove;
    for (std::size_t i = layers.size(); i-- > 0;) {
        // Clipping first lets a screen-sized cover hide a layer that reaches past the screen.
        const PixelRect seen = intersection(layers[i].rect, visible);
        if (seen.width <= 0 || seen.height <= 0) continue;
        const bool hidden =
            std::any_of(coverAbove.begin(), coverAbove.end(),
                        [&](const PixelRect& cover) { return contains(cover, seen); });
        if (hidden) continue;
        showing[i] = true;
        if (layers[i].opaque) coverAbove.push_back(seen);
    }
    return showing;
}

}  // namespace pomelo::platform::sdl
