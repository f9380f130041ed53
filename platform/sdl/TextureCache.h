#pragma once

// The game's images and text as textures, made at exactly the pixel size they are drawn at so
// that they stay sharp at every scale and on HiDPI displays. A texture is made once per key (an
// image: its name, pixel size and lightness; a text: its words, pixel size, weight, colour,
// alignment and wrap width) and kept while frames use it. Images and texts are kept apart: once
// more than kKept of one kind have piled up (a score that keeps changing), those of that kind the
// last frame did not use are freed; after scaleChanged(), every image the next frame does not use
// goes (it was made for the old scale); screenChanged() lets go of the screen left behind. Each
// problem is reported once.
//
// Images are SVG sources (assets/NAME.svg). Where an ArtRasteriser was given, every image comes
// from it and no frame waits for one: an image that is not ready yet is drawn as nothing (and
// counted in imagesNotReady()) until a later frame finds it ready. An image at another
// lightness than its own (a pressed button) is its own raster, shaded in its own hue
// (scaledLightness in Color.h: SDL can only multiply a texture's colours, which would dull
// them); until it is ready, the image as it is stands in for it. Without a rasteriser, an
// image is rasterised on the spot. Text is laid out and drawn by TextRaster.h on FreeType; a
// font file is opened once per weight, a face of it per pixel size (FontFace.h), and at most
// kFontsKept sizes are open, the least recently used closed first. A missing or unreadable image,
// or a font that cannot be opened, is reported once and drawn as nothing.
//
// Lacks: raster (PNG) assets; SVG features that SDL_image's rasteriser does not know (text,
// filters); right-to-left and complex scripts (no shaping); truncation of text too long for
// its rectangle (it overflows).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/ArtRasteriser.h"
#include "platform/sdl/FontFace.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/TextureUpload.h"

namespace pomelo::platform::sdl {

class TextureCache {
  public:
    // More textures of one kind than any one screen draws, so a steady screen never frees what
    // it reuses.
    static constexpr std::size_t kKept = 64;
    // More than the text styles the game has, so that a steady scale never reopens a font.
    static constexpr std::size_t kFontsKept = 12;

    struct Texture {
        BandedTexture texture;  // empty when it cannot be drawn (or is not ready yet)
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel has full alpha: it hides what lies under it
    };

    // `rasteriser` may be null, and must outlive the cache.
    TextureCache(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                 ArtRasteriser* rasteriser = nullptr);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image `name` at `width` x `height` pixels, its lightness scaled by `lightness`.
    Texture image(const std::string& name, int width, int height, float lightness = kAsItIs);
    // Whether the image `name` at `width` x `height` pixels, as it is, has its texture (or is
    // known not to be drawable) already.
    bool hasImage(const std::string& name, int width, int height) const;
    // `command`'s text at `pixelSize`, broken at `wrapWidth` pixels when it wraps.
    Texture text(const DrawCommand& command, int pixelSize, int wrapWidth);

    // Called after each frame; see the policy above.
    void endFrame();
    // The images the next frame does not draw are freed after it.
    void scaleChanged() { scaleChanged_ = true; }
    // Another screen is about to be drawn: the images other than `kept` (at any lightness) go
    // now, the art of screens that can no longer come straight back, and the words the next
    // frame does not draw go after it (the new screen's are known only as it draws them).
    void screenChanged(const std::vector<ArtRequest>& kept);
    // Frees every texture, when the renderer has lost them.
    void clear();
    std::size_t textureCount() const { return textures_.size(); }
    std::size_t openFontCount() const { return openFonts_.size(); }
    // Images a frame wanted that the rasteriser had not made yet, since the cache was made.
    std::size_t imagesNotReady() const { return notReady_; }
    // Where a picture that cannot be drawn is reported, one line a problem (the front end names
    // the program); without one, nothing is said.
    void onProblem(std::function<void(std::string_view)> report) { report_ = std::move(report); }

  private:
    enum class Kind { image, text };
    struct Entry {
        Texture texture;
        Kind kind = Kind::image;
        bool used = false;
        ArtRequest image;  // which image at which size, for an image
    };
    struct OpenFont {
        FontWeight weight = FontWeight::regular;
        int pixelSize = 0;
        std::unique_ptr<FontFace> face;  // null when it cannot be opened
        std::uint64_t lastUse = 0;
    };
    struct FontSource {
        bool tried = false;
        std::unique_ptr<FontFile> file;  // opened once, for every size
        bool reported = false;           // its problem has been said
    };

    static void imageKey(std::string& key, const std::string& name, int width, int height,
                         float lightness);
    std::optional<Texture> makeImage(const std::string& name, int width, int height,
                                     float lightness);
    Texture fromRaster(const std::string& name, const Raster& raster, int width, int height,
                       float lightness);
    Texture makeText(const DrawCommand& command, int pixelSize, int wrap);
    Texture upload(SDL_Surface* surface, bool opaque, Bands bands);
    void report(const std::string& problem) const;
    const FontFace* font(FontWeight weight, int pixelSize);
    const FontFile* fontFile(FontWeight weight);
    const std::string* source(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    FontFiles fonts_;
    ArtRasteriser* rasteriser_;
    std::unordered_map<std::string, std::optional<std::string>> sources_;
    std::unordered_set<std::string> undrawable_;  // images reported as not drawable
    // Started with the first text; the files are opened with it and closed before it, and
    // their faces at each size before them.
    std::unique_ptr<FreeType> freeType_;
    bool freeTypeTried_ = false;
    FontSource regularFont_;
    FontSource boldFont_;
    std::vector<OpenFont> openFonts_;
    std::uint64_t fontUses_ = 0;
    std::unordered_map<std::string, Entry> textures_;
    std::string key_;  // reused, so that a lookup that hits allocates nothing
    std::size_t notReady_ = 0;
    bool scaleChanged_ = false;
    bool screenChanged_ = false;
    std::function<void(std::string_view)> report_;
};

}  // namespace pomelo::platform::sdl
