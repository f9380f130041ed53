#pragma once

// The game's text as textures, drawn with SDL_ttf at the pixel size it is shown at. A text is
// rendered once per text, pixel size, weight, colour, alignment and wrap width, and kept while
// frames use it. Fonts are opened once per weight and pixel size.
//
// Lacks: right-to-left and complex scripts (no shaping), truncation of text too long for its
// rectangle (it overflows).

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/DrawList.h"
#include "platform/sdl/FontLocator.h"

namespace pomelo::platform::sdl {

class TextCache {
  public:
    struct Text {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // TTF_Init must have been called.
    TextCache(SDL_Renderer* renderer, FontFiles fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `command`'s text at `pixelSize`, broken at `wrapWidth` pixels when it wraps; nullopt when
    // it cannot be drawn.
    std::optional<Text> text(const DrawCommand& command, int pixelSize, int wrapWidth);

    void endFrame();
    void clear();
    std::size_t textureCount() const { return textures_.size(); }

  private:
    struct Entry {
        Text text;
        bool used = false;
    };

    TTF_Font* font(FontWeight weight, int pixelSize);

    SDL_Renderer* renderer_;
    FontFiles files_;
    std::map<std::pair<FontWeight, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace pomelo::platform::sdl
