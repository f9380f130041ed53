/*
 * Turns the text of draw commands into SDL textures and keeps them between frames. text() builds a
 * key from what affects the look, returns the stored texture on a hit, and otherwise renders with
 * a font from font() and stores the result. Each request marks its entry as used; endFrame() reads
 * and resets those marks, so it has to run once per frame for pruning to follow what is on screen.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <iostream>

namespace pomelo::platform::sdl {

namespace {

constexpr std::size_t kTexturesKept = 48;

int wrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// "Go" at 24 pixels without wrapping gives "Go", the separator, then "24,0," and the other
// numbers. Anything new that changes the rendered pixels must join the key, or a stale texture
// would be returned.
std::string keyFor(const DrawCommand& command, int pixelSize, int wrapWidth) {
    std::string key = command.name;
    key += '\x1f';
    for (const int part : {pixelSize, wrapWidth, static_cast<int>(command.weight),
                           static_cast<int>(command.alignment), int{command.color.r},
                           int{command.color.g}, int{command.color.b}, int{command.color.a}}) {
        key += std::to_string(part);
        key += ',';
    }
    return key;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts)
    : renderer_(renderer), files_(std::move(fonts)) {}

TextCache::~TextCache() {
    clear();
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

TTF_Font* TextCache::font(FontWeight weight, int pixelSize) {
    // The null goes in first, so a font that fails to open is tried and reported once per weight
    // and size; later calls get the stored null.
    auto [it, inserted] = fonts_.try_emplace({weight, pixelSize}, nullptr);
    if (inserted) {
        const std::string& file = weight == FontWeight::bold ? files_.bold : files_.regular;
        it->second = TTF_OpenFont(file.c_str(), pixelSize);
        if (!it->second)
            std::cerr << "pomelo: cannot open font " << file << ": " << TTF_GetError() << "\n";
    }
    return it->second;
}

std::optional<TextCache::Text> TextCache::text(const DrawCommand& command, int pixelSize,
                                               int wrapWidth) {
    if (command.name.empty() || pixelSize <= 0) return std::nullopt;
    const int wrap = command.wraps ? std::max(1, wrapWidth) : 0;
    std::string key = keyFor(command, pixelSize, wrap);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.used = true;
        if (!it->second.text.texture) return std::nullopt;
        return it->second.text;
    }
    Entry entry{{}, true};
    if (TTF_Font* f = font(command.weight, pixelSize)) {
        const SDL_Color color{command.color.r, command.color.g, command.color.b, command.color.a};
        SDL_Surface* surface = nullptr;
        if (command.wraps) {
            // The alignment is a setting of the font, which other texts share, so it is set before
            // each wrapped rendering.
            TTF_SetFontWrappedAlign(f, wrappedAlign(command.alignment));
            surface = TTF_RenderUTF8_Blended_Wrapped(f, command.name.c_str(), color,
                                                     static_cast<Uint32>(wrap));
        } else {
            surface = TTF_RenderUTF8_Blended(f, command.name.c_str(), color);
        }
        if (surface) {
            entry.text = {SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
            SDL_FreeSurface(surface);
        }
    }
    // A failure is stored too, with a null texture, so the same text is not rendered again while
    // its entry lasts.
    textures_.emplace(std::move(key), entry);
    if (!entry.text.texture) return std::nullopt;
    return entry.text;
}

void TextCache::endFrame() {
    // The score's text changes with every catch; old scores go once enough have piled up.
    const bool prune = textures_.size() > kTexturesKept;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With 50 entries of which 3 were asked for since the last call, 47 go; with 48 or fewer,
        // none do.
        if (prune && !it->second.used) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = textures_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void TextCache::clear() {
    for (auto& [key, entry] : textures_) {
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    }
    textures_.clear();
}

}  // namespace pomelo::platform::sdl
