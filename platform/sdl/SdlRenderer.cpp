#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace pomelo::platform::sdl {

namespace {
SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}
PixelRect pixelRect(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts)
    : renderer_(renderer),
      images_(renderer, std::move(assetDir)),
      texts_(renderer, std::move(fonts)) {}

void SdlRenderer::prepare(const DrawList& list, const Viewport& viewport) {
    prepared_.clear();
    layers_.clear();
    for (const DrawCommand& command : list) {
        Prepared p;
        p.command = &command;
        const PixelRect rect = viewport.toPixels(command.rect);
        p.target = sdlRect(rect);
        bool opaque = false;
        switch (command.kind) {
            case DrawCommand::Kind::fill:
                if (command.color.isClear()) continue;
                opaque = command.color.isOpaque();
                break;
            case DrawCommand::Kind::image: {
                const ImageCache::Image image =
                    images_.texture(command.name, rect.width, rect.height);
                if (!image.texture) continue;
                p.texture = image.texture;
                opaque = image.opaque;
                break;
            }
            case DrawCommand::Kind::text: {
                const int pixelSize =
                    static_cast<int>(std::lround(command.fontSize * viewport.scale()));
                const auto text = texts_.text(command, pixelSize, rect.width);
                if (!text) continue;
                int x = rect.x;
                if (command.alignment == TextAlignment::center) x += (rect.width - text->width) / 2;
                if (command.alignment == TextAlignment::right) x += rect.width - text->width;
                p.target = {x, rect.y + (rect.height - text->height) / 2, text->width,
                            text->height};
                p.texture = text->texture;
                break;
            }
        }
        prepared_.push_back(p);
        layers_.push_back({pixelRect(p.target), opaque});
    }
}

void SdlRenderer::draw(const DrawList& list, const Viewport& viewport) {
    prepare(list, viewport);
    const PixelRect picture = viewport.picture();
    const std::vector<bool> showing = showingLayers(layers_, picture);

    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars, and whatever of the picture no opaque layer covers, start black.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    bool pictureCovered = false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (showing[i] && layers_[i].opaque && contains(layers_[i].rect, picture))
            pictureCovered = true;
    }
    if (!pictureCovered || picture.width != outputWidth || picture.height != outputHeight) {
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
        const Prepared& p = prepared_[i];
        if (p.texture) {
            if (p.command->kind == DrawCommand::Kind::image) {
                // Set every time: a cached texture keeps the tint of whoever drew it last.
                const Color t = p.command->tint;
                SDL_SetTextureColorMod(p.texture, t.r, t.g, t.b);
            }
            SDL_RenderCopy(renderer_, p.texture, nullptr, &p.target);
            continue;
        }
        const Color c = p.command->color;
        SDL_SetRenderDrawBlendMode(renderer_,
                                   c.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &p.target);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    images_.endFrame();
    texts_.endFrame();
}

void SdlRenderer::dropTextures() {
    images_.clear();
    texts_.clear();
}

}  // namespace pomelo::platform::sdl
