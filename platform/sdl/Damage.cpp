#include "platform/sdl/Damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/sdl/Occlusion.h"

namespace pomelo::platform::sdl {

namespace {

std::int64_t area(const PixelRect& r) {
    return std::int64_t{r.width} * r.height;
}

PixelRect boundingBox(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// What merging two rectangles costs: the pixels their bounding box adds beyond the two.
std::int64_t waste(const PixelRect& a, const PixelRect& b) {
    return area(boundingBox(a, b)) - area(a) - area(b) + area(intersection(a, b));
}

void add(std::vector<PixelRect>& rects, const PixelRect& r, const PixelRect& picture) {
    const PixelRect seen = intersection(r, picture);
    if (seen.width > 0 && seen.height > 0) rects.push_back(seen);
}

}  // namespace

void mergeRectangles(std::vector<PixelRect>& rects, std::size_t most) {
    // Free merges first: rectangles that overlap, or whose box costs nothing extra.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const PixelRect shared = intersection(rects[i], rects[j]);
                if (waste(rects[i], rects[j]) <= 0 || (shared.width > 0 && shared.height > 0)) {
                    rects[i] = boundingBox(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    // Then the cheapest pairs, until few enough remain; a merge may make a box overlap a third
    // rectangle, which a repaint tolerates (each rectangle is redrawn from the bottom layer).
    while (rects.size() > std::max<std::size_t>(most, 1)) {
        std::size_t bestI = 0, bestJ = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t w = waste(rects[i], rects[j]);
                if (w < best) {
                    best = w;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = boundingBox(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

std::vector<PixelRect> changedRegion(const DrawnPicture& before, const DrawnPicture& after,
                                     const PixelRect& picture, std::size_t most) {
    std::vector<PixelRect> rects;
    const std::size_t common = std::min(before.commands.size(), after.commands.size());
    // Layer by layer in drawing order: a layer that is the same command at the same pixels
    // paints the same, whatever happened to other layers.
    for (std::size_t i = 0; i < common; ++i) {
        if (before.commands[i] == after.commands[i] && before.rects[i] == after.rects[i]) continue;
        add(rects, before.rects[i], picture);
        add(rects, after.rects[i], picture);
    }
    for (std::size_t i = common; i < before.rects.size(); ++i) add(rects, before.rects[i], picture);
    for (std::size_t i = common; i < after.rects.size(); ++i) add(rects, after.rects[i], picture);
    mergeRectangles(rects, most);
    return rects;
}

}  // namespace pomelo::platform::sdl
