#include "platform/sdl/TextureUpload.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace pomelo::platform::sdl {

namespace {

// What the upload holds above the image itself while it runs: a band's texture beside the
// raster's rows not given back yet. A backdrop at scale 2 is ten bands, at scale 4 forty.
constexpr std::ptrdiff_t kBandBytes = 256 * 1024;

bool rendererTakes(SDL_Renderer* renderer, Uint32 format) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats,
                     format) != info.texture_formats + info.num_texture_formats;
}

// The whole pages in [from, to) go back to the system: only the raster's own bytes lie in
// them, and nothing reads those once the textures have them. Where the next call starts.
const Uint8* giveBackPages(const Uint8* from, const Uint8* to) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
    if (end <= start) return from;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    return reinterpret_cast<const Uint8*>(end);
}

int rowsPerBand(const SDL_Surface* surface) {
    const int rows = static_cast<int>(kBandBytes / std::max(1, surface->pitch));
    const int fewestRows = (surface->h + BandedTexture::kMostBands - 1) / BandedTexture::kMostBands;
    return std::max({1, rows, fewestRows});
}

}  // namespace

BandedTexture uploadAndFree(SDL_Renderer* renderer, SDL_Surface* surface, Bands bands) {
    BandedTexture made;
    const Uint32 format = surface->format->format;
    // A kind of surface the renderer takes only through a conversion: SDL converts it whole.
    if (bands == Bands::whole || SDL_MUSTLOCK(surface) || SDL_HasColorKey(surface) ||
        !rendererTakes(renderer, format)) {
        if (SDL_Texture* whole = SDL_CreateTextureFromSurface(renderer, surface)) {
            made.bands[0] = whole;
            made.count = 1;
            made.bandHeight = surface->h;
        }
        SDL_FreeSurface(surface);
        return made;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(surface, &blend);
    made.bandHeight = rowsPerBand(surface);
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    const Uint8* released = pixels;
    for (int y = 0; y < surface->h; y += made.bandHeight) {
        const int rows = std::min(made.bandHeight, surface->h - y);
        SDL_Texture* band =
            SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, surface->w, rows);
        const Uint8* first = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        if (!band || SDL_UpdateTexture(band, nullptr, first, surface->pitch) != 0) {
            if (band) SDL_DestroyTexture(band);
            destroyBanded(made);
            break;
        }
        SDL_SetTextureBlendMode(band, blend);
        made.bands[static_cast<std::size_t>(made.count++)] = band;
        const Uint8* done = first + static_cast<std::ptrdiff_t>(rows) * surface->pitch;
        released = giveBackPages(released, done);
    }
    SDL_FreeSurface(surface);
    return made;
}

void drawBanded(SDL_Renderer* renderer, const BandedTexture& texture, const SDL_Rect& target) {
    if (texture.count == 1) {
        SDL_RenderCopy(renderer, texture.bands[0], nullptr, &target);
        return;
    }
    for (int i = 0; i < texture.count; ++i) {
        const int top = i * texture.bandHeight;
        const SDL_Rect band{target.x, target.y + top, target.w,
                            std::min(texture.bandHeight, target.h - top)};
        SDL_RenderCopy(renderer, texture.bands[static_cast<std::size_t>(i)], nullptr, &band);
    }
}

void setBlendMode(const BandedTexture& texture, SDL_BlendMode mode) {
    for (int i = 0; i < texture.count; ++i)
        SDL_SetTextureBlendMode(texture.bands[static_cast<std::size_t>(i)], mode);
}

void destroyBanded(BandedTexture& texture) {
    for (int i = 0; i < texture.count; ++i)
        SDL_DestroyTexture(texture.bands[static_cast<std::size_t>(i)]);
    texture = {};
}

}  // namespace pomelo::platform::sdl
