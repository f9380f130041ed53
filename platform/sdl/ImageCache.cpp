#include "platform/sdl/ImageCache.h"

#include <SDL_image.h>

#include <iostream>

#include "platform/launch/ShownInput.h"
#include "platform/sdl/AssetFile.h"

namespace pomelo::platform::sdl {

namespace {
// More textures than any one screen draws, so a steady screen never frees what it reuses.
constexpr std::size_t kTexturesKept = 48;

bool isOpaque(SDL_Surface* surface) {
    const Uint32 alpha = surface->format->Amask;
    if (alpha == 0) return true;
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & alpha) != alpha) return false;
        }
    }
    return true;
}

}  // namespace

SDL_Surface* rasteriseSvg(const std::string& svg, int width, int height) {
    // SDL_image leaks what it parsed of an image drawn at no size or read from no bytes.
    if (width <= 0 || height <= 0 || svg.empty()) return nullptr;
    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!data) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(data, width, height);
    SDL_RWclose(data);
    return surface;
}

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {}

ImageCache::~ImageCache() {
    clear();
}

const std::string* ImageCache::source(const std::string& name) {
    auto [it, inserted] = sources_.try_emplace(name);
    if (inserted) {
        const std::filesystem::path path = assetDir_ / (name + ".svg");
        AssetFile file = readAssetFile(path);
        if (file.text) {
            it->second = std::move(file.text);
        } else {
            std::cerr << "pomelo: cannot read image " << shownInput(name) << " ("
                      << escapedInput(path.string()) << "): " << file.error << "\n";
        }
    }
    return it->second ? &*it->second : nullptr;
}

ImageCache::Image ImageCache::makeTexture(const std::string& svg, const std::string& name,
                                          int width, int height) {
    SDL_Surface* surface = rasteriseSvg(svg, width, height);
    if (!surface) {
        std::cerr << "pomelo: cannot draw image '" << name << "': " << IMG_GetError() << "\n";
        return {};
    }
    Image image;
    image.opaque = isOpaque(surface);
    if (image.opaque) {
        // Without alpha, and in the usual window format, a software renderer copies the rows
        // straight instead of blending each pixel.
        if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(surface);
            surface = solid;
        }
    }
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (image.texture && image.opaque) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_NONE);
    SDL_FreeSurface(surface);
    return image;
}

ImageCache::Image ImageCache::texture(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    std::string key = name;
    key += '@';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = true;
        return it->second.image;
    }
    Entry entry{{}, true};
    if (const std::string* svg = source(name)) entry.image = makeTexture(*svg, name, width, height);
    // A failure is remembered too, so that it is reported once, not once a frame.
    textures_.emplace(std::move(key), entry);
    return entry.image;
}

void ImageCache::endFrame() {
    const bool prune = textures_.size() > kTexturesKept;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Failures stay, so that each is reported once.
        if (prune && !it->second.used && it->second.image.texture) {
            SDL_DestroyTexture(it->second.image.texture);
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void ImageCache::clear() {
    for (auto& [key, entry] : textures_) {
        if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
    }
    textures_.clear();
}

}  // namespace pomelo::platform::sdl
