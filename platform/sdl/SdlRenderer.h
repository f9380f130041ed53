#pragma once

// Draws a draw list with an SDL_Renderer: the three primitives, back to front, inside the
// viewport's picture, with black bars beside it. Images and text come from caches, rasterised
// at the pixel size of each rectangle.
//
// Lacks: anti-aliased edges for fills at fractional scales (rectangles snap to whole pixels).

#include <SDL.h>

#include <filesystem>

#include "platform/DrawList.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

class SdlRenderer {
  public:
    // The renderer is not owned. TTF_Init must have been called.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts);

    // Draws the whole output: bars, then `list` inside the picture. Does not present.
    void draw(const DrawList& list, const Viewport& viewport);
    // Forgets every texture: the renderer lost them, or the scale changed for good.
    void dropTextures();

    ImageCache& images() { return images_; }
    const TextCache& texts() const { return texts_; }

  private:
    void fill(const DrawCommand& command, const Viewport& viewport);
    void image(const DrawCommand& command, const Viewport& viewport);
    void text(const DrawCommand& command, const Viewport& viewport);

    SDL_Renderer* renderer_;
    ImageCache images_;
    TextCache texts_;
};

}  // namespace pomelo::platform::sdl
