#pragma once

// Which layers of a picture can be seen at all: a layer lying wholly under an opaque layer
// drawn after it would be painted over, pixel for pixel. A software renderer spends most of a
// frame filling and blending whole-screen layers, so skipping hidden ones (the window's black,
// the paper under the sky) is most of what a frame can save. Needs no SDL.

#include <vector>

#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

struct Layer {
    PixelRect rect;
    bool opaque = false;  // paints every pixel of its rectangle with full alpha
};

bool contains(const PixelRect& outer, const PixelRect& inner);
PixelRect intersection(const PixelRect& a, const PixelRect& b);

// For each layer, back to front, whether any of it shows inside `visible` once every layer
// above it is drawn. Layers of no area inside `visible` do not show.
std::vector<bool> showingLayers(const std::vector<Layer>& layers, const PixelRect& visible);

}  // namespace pomelo::platform::sdl
