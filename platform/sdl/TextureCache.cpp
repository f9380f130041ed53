/*
 * Hands out textures for images and texts, making one only when its key is not in the map. A miss
 * for an image goes through the rasteriser, or through the SVG source when there is none; a miss
 * for a text goes through a font face and TextRaster; both end in the same upload. Lookups mark
 * their entry as used, and endFrame() reads and clears those marks to decide what to free, so it
 * has to run after each frame. Failures are stored as empty results, so that they are neither
 * retried nor reported on each frame.
 */
#include "platform/sdl/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/ShownInput.h"
#include "platform/sdl/AssetFile.h"
#include "platform/sdl/TextRaster.h"

namespace pomelo::platform::sdl {

namespace {

// Images and texts share the map: an image's key starts with 'i', a text's with 't'.
void appendNumber(std::string& key, int n) {
    // The comma keeps 12 and 3 apart from 1 and 23. Both kinds of key put the name or words last,
    // so that digits and commas in them cannot be taken for one of the numbers.
    key += std::to_string(n);
    key += ',';
}

// Every pixel of `surface` darker or lighter in its own hue (scaledLightness), in place.
void scaleLightness(SDL_Surface* surface, float lightness) {
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Color c;
            SDL_GetRGBA(row[x], surface->format, &c.r, &c.g, &c.b, &c.a);
            c = scaledLightness(c, lightness);
            row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetDir, FontFiles fonts,
                           ArtRasteriser* rasteriser)
    : renderer_(renderer),
      assetDir_(std::move(assetDir)),
      fonts_(std::move(fonts)),
      rasteriser_(rasteriser) {}

TextureCache::~TextureCache() {
    clear();
    // Before FreeType and the mapped files they read (as the members' order would, said here).
    openFonts_.clear();
}

TextureCache::Texture TextureCache::image(const std::string& name, int width, int height,
                                          float lightness) {
    if (width <= 0 || height <= 0) return {};
    imageKey(key_, name, width, height, lightness);
    if (auto it = textures_.find(key_); it != textures_.end()) {
        it->second.used = true;
        return it->second.texture;
    }
    // Not ready is not kept: a later frame asks again. A pressed look not ready yet shows the
    // image as it is meanwhile, rather than a hole where the button was.
    const std::optional<Texture> made = makeImage(name, width, height, lightness);
    // The second call asks for kAsItIs, so it cannot recurse again. It also overwrites key_, so
    // its result is returned at once and not stored as the pressed look.
    if (!made) return lightness == kAsItIs ? Texture{} : image(name, width, height, kAsItIs);
    // Stored even when empty, so that an image that cannot be drawn is not tried on each frame,
    // and marked used so that the coming endFrame() keeps it.
    textures_.emplace(key_, Entry{*made, Kind::image, true, {name, width, height}});
    return *made;
}

void TextureCache::imageKey(std::string& key, const std::string& name, int width, int height,
                            float lightness) {
    key.clear();
    key += 'i';
    appendNumber(key, width);
    appendNumber(key, height);
    // The key holds thousandths: a lightness of 0.85 gives 850, and values that round alike share
    // a texture.
    appendNumber(key, static_cast<int>(std::lround(lightness * 1000)));
    key += name;
}

bool TextureCache::hasImage(const std::string& name, int width, int height) const {
    std::string key;
    imageKey(key, name, width, height, kAsItIs);
    return textures_.count(key) != 0;
}

TextureCache::Texture TextureCache::text(const DrawCommand& command, int pixelSize, int wrapWidth) {
    if (command.name.empty() || pixelSize <= 0) return {};
    // TextRaster takes 0 to mean one line, so a wrapping text given no width is broken at 1 pixel
    // instead. A text that does not wrap has the same key whatever width is passed.
    const int wrap = command.wraps ? std::max(1, wrapWidth) : 0;
    key_.clear();
    key_ += 't';
    for (const int part :
         {pixelSize, wrap, static_cast<int>(command.weight), static_cast<int>(command.alignment),
          int{command.color.r}, int{command.color.g}, int{command.color.b}, int{command.color.a}}) {
        appendNumber(key_, part);
    }
    key_ += command.name;
    if (auto it = textures_.find(key_); it != textures_.end()) {
        it->second.used = true;
        return it->second.texture;
    }
    const Texture made = makeText(command, pixelSize, wrap);
    textures_.emplace(key_, Entry{made, Kind::text, true, {}});
    return made;
}

// Returns nullopt for an image to ask for again later, and an empty Texture for one that cannot be
// drawn. The caller stores the second but not the first, so the two must stay distinct.
std::optional<TextureCache::Texture> TextureCache::makeImage(const std::string& name, int width,
                                                             int height, float lightness) {
    if (rasteriser_) {
        // The raster as it is went to the image's own texture: a pressed look asks for another.
        const std::optional<Raster> raster = rasteriser_->take(name, width, height);
        if (!raster) {
            ++notReady_;
            return std::nullopt;
        }
        return fromRaster(name, *raster, width, height, lightness);
    }
    const std::string* svg = source(name);
    if (!svg) return Texture{};
    return fromRaster(name, rasterise(*svg, width, height), width, height, lightness);
}

TextureCache::Texture TextureCache::fromRaster(const std::string& name, const Raster& raster,
                                               int width, int height, float lightness) {
    // source() itself reports a file that cannot be read, so the message here is only for one that
    // was read but gave no picture; the set limits it to once per image.
    if (!raster.surface) {
        // Read here to say why, when the worker could not read it either.
        if (source(name) && undrawable_.insert(name).second)
            report("cannot draw image " + shownInput(name));
        return {};
    }
    if (lightness != kAsItIs) scaleLightness(raster.surface, lightness);
    // An image whose proportions are not those of its rectangle comes out smaller, and is
    // stretched to it.
    const bool ownSize = raster.surface->w == width && raster.surface->h == height;
    return upload(raster.surface, raster.opaque, ownSize ? Bands::allowed : Bands::whole);
}

TextureCache::Texture TextureCache::makeText(const DrawCommand& command, int pixelSize, int wrap) {
    const FontFace* face = font(command.weight, pixelSize);
    if (!face) return {};
    // The layout holds a reference to the face, which a later font() call may close, so it must
    // not be kept beyond this method.
    const TextRaster raster(*face, command.name, command.wraps ? wrap : 0, command.alignment);
    if (raster.width() == 0) return {};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, raster.width(), raster.height(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {};
    raster.draw(command.color, static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                surface->pitch);
    // Drawn at its own size.
    return upload(surface, false, Bands::allowed);
}

void TextureCache::report(const std::string& problem) const {
    if (report_) report_(problem);
}

TextureCache::Texture TextureCache::upload(SDL_Surface* surface, bool opaque, Bands bands) {
    Texture made{{}, surface->w, surface->h, opaque};
    made.texture = uploadAndFree(renderer_, surface, bands);
    // At full alpha blending would change nothing, so the pixels are simply copied over what lies
    // beneath.
    if (opaque) setBlendMode(made.texture, SDL_BLENDMODE_NONE);
    return made;
}

const std::string* TextureCache::source(const std::string& name) {
    // A failed read leaves the entry empty, so the file is read and reported once. The returned
    // pointer stays good as the map grows, since unordered_map does not move its elements.
    auto [it, inserted] = sources_.try_emplace(name);
    if (inserted) {
        const std::filesystem::path path = assetDir_ / (name + ".svg");
        AssetFile file = readAssetFile(path);
        if (file.text) {
            it->second = std::move(file.text);
        } else {
            report("cannot read image " + shownInput(name) + " (" + escapedInput(path.string()) +
                   "): " + file.error);
        }
    }
    return it->second ? &*it->second : nullptr;
}

// FreeType must be running before this is called, as font() ensures. Each weight gets one attempt,
// and a failure is remembered as a null file.
const FontFile* TextureCache::fontFile(FontWeight weight) {
    FontSource& source = weight == FontWeight::bold ? boldFont_ : regularFont_;
    if (!source.tried) {
        source.tried = true;
        const std::string& path = weight == FontWeight::bold ? fonts_.bold : fonts_.regular;
        std::string error;
        source.file = FontFile::open(*freeType_, path, error);
        if (!source.file) {
            source.reported = true;
            report("cannot open font " + escapedInput(path) + ": " + error);
        }
    }
    return source.file.get();
}

const FontFace* TextureCache::font(FontWeight weight, int pixelSize) {
    ++fontUses_;
    for (OpenFont& open : openFonts_) {
        if (open.weight == weight && open.pixelSize == pixelSize) {
            open.lastUse = fontUses_;
            return open.face.get();
        }
    }
    if (!freeTypeTried_) {
        freeTypeTried_ = true;
        std::string error;
        freeType_ = FreeType::start(error);
        if (!freeType_) report("cannot draw text: " + error);
    }
    if (!freeType_) return nullptr;
    const FontFile* file = fontFile(weight);
    if (!file) return nullptr;
    // With 12 faces open, another size or weight first closes the one whose lastUse is smallest;
    // fontUses_, raised on each call, serves as the clock.
    if (openFonts_.size() >= kFontsKept) {
        // Text already drawn keeps its textures: only new words at that size need the face.
        openFonts_.erase(std::min_element(
            openFonts_.begin(), openFonts_.end(),
            [](const OpenFont& a, const OpenFont& b) { return a.lastUse < b.lastUse; }));
    }
    std::string error;
    std::unique_ptr<FontFace> opened = FontFace::open(*file, pixelSize, error);
    FontSource& source = weight == FontWeight::bold ? boldFont_ : regularFont_;
    if (!opened && !source.reported) {
        // Said once for the file: what FreeType cannot read at one size it cannot at the next.
        source.reported = true;
        const std::string& path = weight == FontWeight::bold ? fonts_.bold : fonts_.regular;
        report("cannot open font " + escapedInput(path) + ": " + error);
    }
    // A face that failed to open is stored as null, so the search above answers for it without a
    // new attempt while it stays in the list.
    openFonts_.push_back({weight, pixelSize, std::move(opened), fontUses_});
    return openFonts_.back().face.get();
}

void TextureCache::endFrame() {
    std::size_t images = 0;
    for (const auto& [key, entry] : textures_) images += entry.kind == Kind::image ? 1 : 0;
    // The limits count one kind at a time: with 65 images, 10 of them used in this frame, 55 are
    // freed; with 64 none are, unless the scale changed. Each flag holds for a single call.
    const bool pruneImages = scaleChanged_ || images > kKept;
    const bool pruneTexts = screenChanged_ || textures_.size() - images > kKept;
    scaleChanged_ = false;
    screenChanged_ = false;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& entry = it->second;
        const bool prune = entry.kind == Kind::image ? pruneImages : pruneTexts;
        if (prune && !entry.used) {
            destroyBanded(entry.texture.texture);
            it = textures_.erase(it);
        } else {
            // Clearing the mark makes the entry earn its place again in the next frame, so the
            // test above has to come first.
            entry.used = false;
            ++it;
        }
    }
}

void TextureCache::screenChanged(const std::vector<ArtRequest>& kept) {
    screenChanged_ = true;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& entry = it->second;
        // The stored request holds no lightness, so a pressed look stays whenever its plain image
        // does. Unlike in endFrame(), the used mark plays no part.
        if (entry.kind != Kind::image ||
            std::find(kept.begin(), kept.end(), entry.image) != kept.end()) {
            ++it;
            continue;
        }
        destroyBanded(entry.texture.texture);
        it = textures_.erase(it);
    }
}

// SVG sources, fonts and the record of reported problems stay, ready for making the textures
// again. Empty entries go as well, so whatever could not be drawn is tried once more.
void TextureCache::clear() {
    for (auto& [key, entry] : textures_) destroyBanded(entry.texture.texture);
    textures_.clear();
}

}  // namespace pomelo::platform::sdl
