#pragma once

// Which pixels of a picture can differ from the one drawn before it: the rectangles of every
// layer that changed (where it was and where it is), merged into a few rectangles. Redrawing
// only those, bottom layer up and clipped to them, gives exactly the picture a full redraw
// gives: a pixel outside them lies under the same layers, in the same order, as before. Needs
// no SDL.

#include <cstddef>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

// One picture as drawn: its commands, back to front, and where each landed in pixels.
struct DrawnPicture {
    DrawList commands;
    std::vector<PixelRect> rects;  // one for each command
};

// The rectangles inside `picture` where `after` may differ from `before`, at most `most` of
// them (neighbours are merged into their bounding box). Empty when nothing changed.
std::vector<PixelRect> changedRegion(const DrawnPicture& before, const DrawnPicture& after,
                                     const PixelRect& picture, std::size_t most);

// Merges overlapping rectangles, and close ones where their bounding box wastes little, until
// at most `most` remain.
void mergeRectangles(std::vector<PixelRect>& rects, std::size_t most);

}  // namespace pomelo::platform::sdl
