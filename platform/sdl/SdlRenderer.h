#pragma once

// Draws a draw list with an SDL_Renderer: the three primitives, back to front, inside the
// viewport's picture, with black bars beside it. Images and text come from one texture cache,
// at the pixel size of each rectangle; with an ArtRasteriser, every image the game may draw
// (and the window's icon) is asked for ahead of time at the scale in use, and again, instead,
// after the scale changes: the art of a scale that is gone is let go. No frame waits for art:
// one drawn without an image that was not ready is followed by a whole frame, and
// artArrivalFd() says when to draw it. Layers that an opaque layer above them hides entirely
// are not drawn at all (see Occlusion.h).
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
    // The renderer is not owned; `rasteriser` may be null and must outlive this.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                Repaint repaint = Repaint::changed, ArtRasteriser* rasteriser = nullptr);

    // Draws the output: bars, then `list` inside the picture, or only the parts of them that
    // differ from the last frame. Does not present.
    void draw(const DrawList& list, const Viewport& viewport);
    // The images the application may draw next (ArtSchedule.h), given before the frame that
    // shows a new screen, `shown` those of that screen: the rasteriser prepares those that have
    // no texture yet, at the scale of the last frame now and at every scale the renderer draws
    // at later, in the raster cache where there is one. Textures of images other than those
    // shown go now (the rest waits as rasters); what an earlier call asked for and this one
    // does not is let go.
    void setArt(DrawList art, const DrawList& shown);
    // The window's icon, the image `name` at `size` x `size` pixels, set on the renderer's window
    // now if it is ready, else after the first frame that finds it ready; asked for with the
    // art at every scale until then.
    void setIcon(std::string name, int size);
    // Shows what the last draw() painted: only its rectangles where the window allows it.
    void present();
    // Readable once art that a frame lacked has arrived (-1 without a rasteriser); the next
    // frame should then be drawn whole.
    int artArrivalFd() const { return rasteriser_ ? rasteriser_->arrivalFd() : -1; }
    // Makes artArrivalFd() unreadable again; whether art had arrived.
    bool takeArrivedArt() { return rasteriser_ && rasteriser_->takeArrivals(); }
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
        BandedTexture texture;
    };

    void askForArt(const DrawList& list, const Viewport& viewport);
    void prepare(const DrawList& list, const Viewport& viewport);
    void pickUpIcon();
    void drawEverything(const PixelRect& picture, const PixelRect& output);
    void drawInside(const PixelRect& area);
    void drawLayer(const Prepared& p);

    SDL_Renderer* renderer_;
    bool keepsBackBuffer_;
    ArtRasteriser* rasteriser_;
    DrawList art_;
    std::string iconName_;
    int iconSize_ = 0;
    bool iconSet_ = false;
    float scale_ = 0;  // the scale of the last frame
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
