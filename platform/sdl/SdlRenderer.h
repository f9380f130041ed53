#pragma once

// Draws a draw list with an SDL_Renderer: the three primitives, back to front, inside the
// viewport's picture, with black bars beside it. Images and text come from caches, rasterised
// at the pixel size of each rectangle. Layers that an opaque layer above them hides entirely
// are not drawn at all (see Occlusion.h).
//
// Lacks: anti-aliased edges for fills at fractional scales (rectangles snap to whole pixels).

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/ImageCache.h"
#include "platform/sdl/Occlusion.h"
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
    // How many commands the last draw() skipped as hidden.
    std::size_t hiddenInLastFrame() const { return hidden_; }

  private:
    // One command, resolved to where and what it draws.
    struct Prepared {
        const DrawCommand* command = nullptr;
        SDL_Rect target{};
        SDL_Texture* texture = nullptr;
    };

    void prepare(const DrawList& list, const Viewport& viewport);

    SDL_Renderer* renderer_;
    ImageCache images_;
    TextCache texts_;
    std::vector<Prepared> prepared_;
    std::vector<Layer> layers_;
    std::size_t hidden_ = 0;
};

}  // namespace pomelo::platform::sdl
