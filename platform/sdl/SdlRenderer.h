#pragma once

// Draws a draw list with an SDL_Renderer: the three primitives, back to front, inside the
// viewport's picture, with black bars beside it. Images and text come from one texture cache,
// at the pixel size of each rectangle; with an ArtRasteriser, every image the game may draw is
// asked for ahead of time at the scale in use (again after the scale changes). Layers that an
// opaque layer above them hides entirely are not drawn at all (see Occlusion.h).
//
// Where the renderer keeps its back buffer from one frame to the next (SDL's software renderer
// draws into the window's own surface, which it keeps), a frame repaints only what changed
// since the last one (Damage.h) and present() shows only those rectangles. The accelerated
// renderers swap buffers whose content is undefined afterwards: they redraw everything. A
// resize, an expose or a lost buffer calls invalidate(), and the next frame is whole.
//
// Lacks: anti-aliased edges for fills at fractional scales (rectangles snap to whole pixels).

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/ArtRasteriser.h"
#include "platform/sdl/Damage.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/Occlusion.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

// Whether a frame may repaint only what changed (where the back buffer is kept) or always
// repaints everything.
enum class Repaint { changed, everything };

class SdlRenderer {
  public:
    // The renderer is not owned; `rasteriser` may be null and must outlive this. TTF_Init must
    // have been called.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                Repaint repaint = Repaint::changed, ArtRasteriser* rasteriser = nullptr);

    // Draws the output: bars, then `list` inside the picture, or only the parts of them that
    // differ from the last frame. Does not present.
    void draw(const DrawList& list, const Viewport& viewport);
    // The images the application may draw (ArtOfEveryScreen.h): the rasteriser prepares them
    // at every scale the renderer draws at.
    void setArt(DrawList art) { art_ = std::move(art); }
    // Shows what the last draw() painted: only its rectangles where the window allows it.
    void present();
    // The next frame repaints everything: the window was resized or exposed.
    void invalidate() { lastFrameKept_ = false; }
    // Forgets every texture: the renderer lost them, or the scale changed for good.
    void dropTextures();

    // The rectangles the last draw() painted; the whole output for a full frame.
    const std::vector<PixelRect>& paintedInLastFrame() const { return painted_; }

    TextureCache& textures() { return textures_; }
    // How many commands the last draw() did not draw: hidden, or outside what it repainted.
    std::size_t hiddenInLastFrame() const { return hidden_; }

  private:
    // One command, resolved to where and what it draws.
    struct Prepared {
        const DrawCommand* command = nullptr;
        SDL_Rect target{};
        SDL_Texture* texture = nullptr;
    };

    void prepare(const DrawList& list, const Viewport& viewport);
    void drawEverything(const PixelRect& picture, const PixelRect& output);
    void drawInside(const PixelRect& area);
    void drawLayer(const Prepared& p);

    SDL_Renderer* renderer_;
    bool keepsBackBuffer_;
    ArtRasteriser* rasteriser_;
    DrawList art_;
    float artScale_ = 0;  // the scale the rasteriser was last asked for
    TextureCache textures_;
    std::vector<Prepared> prepared_;
    std::vector<Layer> layers_;
    std::size_t hidden_ = 0;
    DrawnPicture drawn_;  // what the frame being drawn shows
    DrawnPicture last_;   // what the last frame showed
    Viewport lastViewport_;
    bool lastFrameKept_ = false;
    std::vector<PixelRect> painted_;
    std::vector<bool> drawnNow_;
    bool paintedEverything_ = true;
};

}  // namespace pomelo::platform::sdl
