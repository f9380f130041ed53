#pragma once

// The game's images and text as textures, made at exactly the pixel size they are drawn at so
// that they stay sharp at every scale and on HiDPI displays. One cache and one policy for
// both: a texture is made once per key (an image: its name, pixel size and lightness; a text:
// its words, pixel size, weight, colour, alignment and wrap width) and kept while frames use it;
// once more than kKept have piled up (after a resize, or a score that keeps changing), those
// the last frame did not use are freed. A failure is kept too, so that it is reported once.
//
// Images are SVG sources (assets/NAME.svg). Where an ArtRasteriser was given, an image comes
// from it when it was requested there (rasterised ahead of need, see ArtRasteriser.h); the rest
// is rasterised on the spot, as is an image drawn at another lightness than its own (a pressed
// button: SDL can only multiply a texture's colours, which would dull them; see
// scaledLightness in Color.h). Text is drawn with SDL_ttf; fonts are opened once per weight and
// pixel size. A missing or unreadable image is reported once on stderr and drawn as nothing.
//
// Lacks: raster (PNG) assets; SVG features that SDL_image's rasteriser does not know (text,
// filters); right-to-left and complex scripts (no shaping); truncation of text too long for
// its rectangle (it overflows).

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/DrawList.h"
#include "platform/sdl/ArtRasteriser.h"
#include "platform/sdl/FontLocator.h"

namespace pomelo::platform::sdl {

class TextureCache {
  public:
    // More textures than any one screen draws, so a steady screen never frees what it reuses.
    static constexpr std::size_t kKept = 64;

    struct Texture {
        SDL_Texture* texture = nullptr;  // null when it cannot be drawn
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel has full alpha: it hides what lies under it
    };

    // TTF_Init must have been called. `rasteriser` may be null, and must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                 ArtRasteriser* rasteriser = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image `name` at `width` x `height` pixels, each pixel's lightness scaled by
    // `lightness` (DrawCommand::lightness).
    Texture image(const std::string& name, int width, int height, float lightness = kAsItIs);
    // `command`'s text at `pixelSize`, broken at `wrapWidth` pixels when it wraps.
    Texture text(const DrawCommand& command, int pixelSize, int wrapWidth);

    // Called after each frame; see the policy above.
    void endFrame();
    // Frees every texture, when the renderer has lost them.
    void clear();
    std::size_t textureCount() const { return textures_.size(); }
    // Images rasterised on the spot, on the drawing thread, since the cache was made.
    std::size_t rasterisedOnTheSpot() const { return onTheSpot_; }
    // Where a picture that cannot be drawn is reported, one line a problem (the front end names
    // the program); without one, nothing is said.
    void onProblem(std::function<void(std::string_view)> report) { report_ = std::move(report); }

  private:
    struct Entry {
        Texture texture;
        bool used = false;
    };

    Texture makeImage(const std::string& name, int width, int height, float lightness);
    Texture makeText(const DrawCommand& command, int pixelSize, int wrap);
    Texture upload(SDL_Surface* surface, bool opaque);
    void report(const std::string& problem) const;
    TTF_Font* font(FontWeight weight, int pixelSize);
    const std::string* source(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    FontFiles fonts_;
    ArtRasteriser* rasteriser_;
    std::unordered_map<std::string, std::optional<std::string>> sources_;
    std::map<std::pair<FontWeight, int>, TTF_Font*> openFonts_;
    std::unordered_map<std::string, Entry> textures_;
    std::string key_;  // reused, so that a lookup that hits allocates nothing
    std::size_t onTheSpot_ = 0;
    std::function<void(std::string_view)> report_;
};

}  // namespace pomelo::platform::sdl
