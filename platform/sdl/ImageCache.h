#pragma once

// The game's images as textures, rasterised from their SVG sources (assets/NAME.svg) at exactly
// the pixel size they are drawn at, so that they stay sharp at every scale and on HiDPI
// displays. Each source is read once; each size is rasterised once and kept while frames use
// it. A missing or unreadable image is reported once on stderr and then drawn as nothing.
//
// Lacks: raster (PNG) assets; SVG features that SDL_image's rasteriser does not know (text,
// filters).

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace pomelo::platform::sdl {

// Rasterises SVG text to a surface of `width` x `height` pixels, stretched to fill it; null if
// the text is not an SVG that can be drawn. The caller frees the surface.
SDL_Surface* rasteriseSvg(const std::string& svg, int width, int height);

class ImageCache {
  public:
    ImageCache(SDL_Renderer* renderer, std::filesystem::path assetDir);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    struct Image {
        SDL_Texture* texture = nullptr;  // null when the image cannot be drawn
        bool opaque = false;             // every pixel has full alpha: it hides what lies under it
    };

    // The image `name` at `width` x `height` pixels.
    Image texture(const std::string& name, int width, int height);
    // The SVG source of `name`, read on first use; null when missing.
    const std::string* source(const std::string& name);

    // Called after each frame: textures that frame did not use are freed once many sizes have
    // piled up (after a resize, say).
    void endFrame();
    // Frees every texture, when the renderer has lost them.
    void clear();
    std::size_t textureCount() const { return textures_.size(); }

  private:
    struct Entry {
        Image image;
        bool used = false;
    };

    Image makeTexture(const std::string& svg, const std::string& name, int width, int height);

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    std::unordered_map<std::string, std::optional<std::string>> sources_;
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace pomelo::platform::sdl
