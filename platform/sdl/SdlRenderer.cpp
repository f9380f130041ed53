#include "platform/sdl/SdlRenderer.h"

#include <cmath>

namespace pomelo::platform::sdl {

namespace {
SDL_Rect sdlRect(const PixelRect& r) {
    return {r.x, r.y, r.width, r.height};
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts)
    : renderer_(renderer),
      images_(renderer, std::move(assetDir)),
      texts_(renderer, std::move(fonts)) {}

void SdlRenderer::draw(const DrawList& list, const Viewport& viewport) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Nothing a screen draws spills into the bars.
    const SDL_Rect picture = sdlRect(viewport.picture());
    SDL_RenderSetClipRect(renderer_, &picture);
    for (const DrawCommand& command : list) {
        switch (command.kind) {
            case DrawCommand::Kind::fill:
                fill(command, viewport);
                break;
            case DrawCommand::Kind::image:
                image(command, viewport);
                break;
            case DrawCommand::Kind::text:
                text(command, viewport);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    images_.endFrame();
    texts_.endFrame();
}

void SdlRenderer::dropTextures() {
    images_.clear();
    texts_.clear();
}

void SdlRenderer::fill(const DrawCommand& command, const Viewport& viewport) {
    const Color c = command.color;
    if (c.isClear()) return;
    SDL_SetRenderDrawBlendMode(renderer_, c.isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_Rect rect = sdlRect(viewport.toPixels(command.rect));
    SDL_RenderFillRect(renderer_, &rect);
}

void SdlRenderer::image(const DrawCommand& command, const Viewport& viewport) {
    const PixelRect rect = viewport.toPixels(command.rect);
    if (SDL_Texture* texture = images_.texture(command.name, rect.width, rect.height)) {
        const SDL_Rect target = sdlRect(rect);
        SDL_RenderCopy(renderer_, texture, nullptr, &target);
    }
}

void SdlRenderer::text(const DrawCommand& command, const Viewport& viewport) {
    const PixelRect rect = viewport.toPixels(command.rect);
    const int pixelSize = static_cast<int>(std::lround(command.fontSize * viewport.scale()));
    const auto text = texts_.text(command, pixelSize, rect.width);
    if (!text) return;
    int x = rect.x;
    if (command.alignment == TextAlignment::center) x += (rect.width - text->width) / 2;
    if (command.alignment == TextAlignment::right) x += rect.width - text->width;
    const SDL_Rect target{x, rect.y + (rect.height - text->height) / 2, text->width, text->height};
    SDL_RenderCopy(renderer_, text->texture, nullptr, &target);
}

}  // namespace pomelo::platform::sdl
