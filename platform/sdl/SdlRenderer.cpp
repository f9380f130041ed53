#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pomelo::platform::sdl {

namespace {

// Beyond a handful of rectangles, each one's own blit costs more than the pixels it saves.
constexpr std::size_t kMostRepaintedRects = 6;

SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}
PixelRect pixelRect(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

// A renderer whose info cannot be read counts as not keeping its buffer, which costs full repaints
// but leaves no stale pixels.
bool keepsBackBuffer(SDL_Renderer* renderer, Repaint repaint) {
    if (repaint == Repaint::everything) return false;
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                         Repaint repaint, ArtRasteriser* rasteriser)
    : renderer_(renderer),
      keepsBackBuffer_(keepsBackBuffer(renderer, repaint)),
      rasteriser_(rasteriser),
      textures_(renderer, std::move(assetDir), std::move(fonts), rasteriser) {}

void SdlRenderer::setIcon(std::string name, int size) {
    iconName_ = std::move(name);
    iconSize_ = size;
    // Cleared so that a second call replaces an icon already set: pickUpIcon() does nothing while
    // this is true.
    iconSet_ = false;
    pickUpIcon();
}

void SdlRenderer::setArt(DrawList art, const DrawList& shown) {
    art_ = std::move(art);
    if (!rasteriser_ || scale_ <= 0) return;
    // Given before the frame that shows the screen: the textures of the screen left behind go
    // before the new screen's are made, so the two are never held together. The art of the
    // screens one press away waits as rasters, on disk where it can.
    std::vector<ArtRasteriser::Request> drawn;
    appendArtRequests(drawn, shown, lastViewport_);
    textures_.screenChanged(drawn);
    askForArt({}, lastViewport_);
}

void SdlRenderer::askForArt(const DrawList& list, const Viewport& viewport) {
    // What this frame draws first, then everything else at this scale; nothing of another.
    std::vector<ArtRasteriser::Request> wanted;
    appendArtRequests(wanted, list, viewport);
    appendArtRequests(wanted, art_, viewport);
    if (!iconSet_ && !iconName_.empty()) wanted.push_back({iconName_, iconSize_, iconSize_});
    // A raster asked for again after its texture was made would be held for nothing.
    std::erase_if(wanted, [this](const ArtRasteriser::Request& r) {
        return textures_.hasImage(r.name, r.width, r.height);
    });
    // Waiting in the raster cache, not in memory: a frame that wants one reads it at once.
    rasteriser_->replace(wanted, ArtRasteriser::Held::onDisk);
}

// Two pairings hold afterwards: prepared_[i] and layers_[i] describe the same command, and
// drawn_.rects has one entry for each command of the list, even those skipped below. The prepared
// commands point into `list`, so they are good only while the caller's list lives.
void SdlRenderer::prepare(const DrawList& list, const Viewport& viewport) {
    prepared_.clear();
    layers_.clear();
    drawn_.commands = list;
    drawn_.rects.clear();
    for (const DrawCommand& command : list) {
        Prepared p;
        p.command = &command;
        const PixelRect rect = viewport.toPixels(command.rect);
        p.target = sdlRect(rect);
        drawn_.rects.push_back(rect);
        bool opaque = false;
        switch (command.kind) {
            case DrawCommand::Kind::fill:
                // The skipped command has already added its rectangle, so the rectangles stay in
                // step with the commands.
                if (command.color.isClear()) continue;
                opaque = command.color.isOpaque();
                break;
            case DrawCommand::Kind::image: {
                const TextureCache::Texture image =
                    textures_.image(command.name, rect.width, rect.height, command.lightness);
                if (!image.texture) continue;
                p.texture = image.texture;
                opaque = image.opaque;
                break;
            }
            case DrawCommand::Kind::text: {
                // A 12 point font at scale 1.5 is drawn at 18 pixels.
                const int pixelSize =
                    static_cast<int>(std::lround(command.fontSize * viewport.scale()));
                // `opaque` stays false for text, so text does not count as hiding what lies under
                // it.
                const TextureCache::Texture text = textures_.text(command, pixelSize, rect.width);
                if (!text.texture) continue;
                int x = rect.x;
                // In a rectangle 100 wide, text 40 wide moves right by 30 when centred and by 60
                // when right-aligned. Text 120 wide gives -10 and -20, and so starts left of the
                // rectangle.
                if (command.alignment == TextAlignment::center) x += (rect.width - text.width) / 2;
                if (command.alignment == TextAlignment::right) x += rect.width - text.width;
                p.target = {x, rect.y + (rect.height - text.height) / 2, text.width, text.height};
                p.texture = text.texture;
                // Text may stand outside its rectangle; what changed is where it was drawn.
                drawn_.rects.back() = pixelRect(p.target);
                break;
            }
        }
        prepared_.push_back(p);
        layers_.push_back({pixelRect(p.target), opaque});
    }
}

void SdlRenderer::draw(const DrawList& list, const Viewport& viewport) {
    // An output of no area (a window on its way to a size) draws no art to ask for.
    if (viewport.scale() != scale_ && viewport.scale() > 0) {
        scale_ = viewport.scale();
        textures_.scaleChanged();
        if (rasteriser_) askForArt(list, viewport);
    }
    // The count is compared across prepare(), so a difference means that this very frame went
    // without an image.
    const std::size_t notReadyBefore = textures_.imagesNotReady();
    prepare(list, viewport);
    const bool lacksArt = textures_.imagesNotReady() != notReadyBefore;
    const PixelRect picture = viewport.picture();
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const PixelRect output{0, 0, outputWidth, outputHeight};

    painted_.clear();
    // Painting only the changes needs all three: a buffer that is kept, a last frame that was
    // complete, and the same viewport, since the old rectangles are in that viewport's pixels.
    paintedEverything_ = !keepsBackBuffer_ || !lastFrameKept_ || !(viewport == lastViewport_);
    if (paintedEverything_) {
        drawEverything(picture, output);
        painted_.push_back(output);
    } else {
        painted_ = changedRegion(last_, drawn_, picture, kMostRepaintedRects);
        // Flags rather than a counter, because one layer may be drawn in several areas. If two
        // areas draw layers 2 and 5, then 5 and 7, of ten, three were drawn and hidden_ is 7.
        drawnNow_.assign(prepared_.size(), false);
        for (const PixelRect& area : painted_) drawInside(area);
        hidden_ = static_cast<std::size_t>(std::count(drawnNow_.begin(), drawnNow_.end(), false));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // This frame becomes the one to compare with; the older one left in drawn_ is overwritten by
    // the next prepare().
    std::swap(last_, drawn_);
    lastViewport_ = viewport;
    // The list of a frame that lacked art does not say what it lacked.
    lastFrameKept_ = keepsBackBuffer_ && !lacksArt;
    textures_.endFrame();
}

void SdlRenderer::drawEverything(const PixelRect& picture, const PixelRect& output) {
    const std::vector<bool> showing = showingLayers(layers_, picture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars, and whatever of the picture no opaque layer covers, start black.
    bool pictureCovered = false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // One layer has to cover the picture alone. Two opaque halves side by side do not count,
        // and the clear then merely costs time.
        if (showing[i] && layers_[i].opaque && contains(layers_[i].rect, picture))
            pictureCovered = true;
    }
    if (!pictureCovered || !(picture == output)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Nothing a screen draws spills into the bars.
    const SDL_Rect clip = sdlRect(picture);
    SDL_RenderSetClipRect(renderer_, &clip);
    hidden_ = 0;
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        if (!showing[i]) {
            ++hidden_;
            continue;
        }
        drawLayer(prepared_[i]);
    }
}

void SdlRenderer::drawLayer(const Prepared& p) {
    if (p.texture) {
        drawBanded(renderer_, p.texture, p.target);
        return;
    }
    const Color c = p.command->color;
    SDL_SetRenderDrawBlendMode(renderer_, c.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &p.target);
}

void SdlRenderer::drawInside(const PixelRect& area) {
    // Each rectangle is painted from black up, so that one overlapping another blends nothing
    // twice.
    const std::vector<bool> showing = showingLayers(layers_, area);
    // Layers are drawn at their full target size, so this clip is what keeps the pixels outside
    // the area as they were.
    const SDL_Rect clip = sdlRect(area);
    SDL_RenderSetClipRect(renderer_, &clip);
    bool covered = false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (showing[i] && layers_[i].opaque && contains(layers_[i].rect, area)) covered = true;
    }
    if (!covered) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // A fill, not SDL_RenderClear, which ignores the clip and would wipe the part of the
        // picture being kept.
        SDL_RenderFillRect(renderer_, &clip);
    }
    for (std::size_t i = 0; i < prepared_.size(); ++i) {
        if (!showing[i]) continue;
        drawnNow_[i] = true;
        drawLayer(prepared_[i]);
    }
}

void SdlRenderer::present() {
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (paintedEverything_ || !window) {
        SDL_RenderPresent(renderer_);
        pickUpIcon();
        return;
    }
    // Nothing was painted, so the window already shows this frame.
    if (painted_.empty()) return;
    // The software renderer's target is the window's surface: flushing the queued drawing and
    // updating those rectangles is its present, for less than the whole window.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    rects.reserve(painted_.size());
    for (const PixelRect& r : painted_) rects.push_back(sdlRect(r));
    // Has to come after the flush: SDL may still hold drawing in its queue, and the window would
    // be shown without it.
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
    pickUpIcon();
}

void SdlRenderer::pickUpIcon() {
    if (iconSet_ || iconName_.empty() || !rasteriser_) return;
    // Not ready: the rasteriser wakes the loop when it is.
    const std::optional<Raster> icon = rasteriser_->take(iconName_, iconSize_, iconSize_);
    if (!icon) return;
    // Set even when the raster has no surface, so that an icon that could not be made is not asked
    // for again.
    iconSet_ = true;
    if (!icon->surface) return;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
        SDL_SetWindowIcon(window, icon->surface);
    // The surface is released here whether or not there was a window to give it to; SDL keeps its
    // own copy for the icon.
    SDL_FreeSurface(icon->surface);
}

void SdlRenderer::dropTextures() {
    // The next frame has to be whole, and so looks up its textures anew and paints all that shows.
    textures_.clear();
    lastFrameKept_ = false;
}

}  // namespace pomelo::platform::sdl
