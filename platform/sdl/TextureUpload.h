#pragma once

// A raster made into a texture without the image being held twice. SDL clears a texture's
// memory when it makes it, so that one texture of a whole backdrop would be resident beside
// the raster it is made from: a large image becomes a few textures instead, each a band of its
// rows, and each band's pages of the raster are given back as soon as its texture has them.
// Drawn band by band at its own size, a banded texture shows, pixel for pixel, what the one
// texture SDL_CreateTextureFromSurface makes would show: each band has that texture's pixel
// format (where the renderer takes the surface's own), blending and pixels.

#include <SDL.h>

#include <array>

namespace pomelo::platform::sdl {

struct BandedTexture {
    static constexpr int kMostBands = 40;
    std::array<SDL_Texture*, kMostBands> bands{};
    int count = 0;
    int bandHeight = 0;  // rows of every band but the last, which may have fewer
    explicit operator bool() const { return count > 0; }
};

// Makes `surface` a texture of `renderer` and frees it (its pixels are gone band by band,
// whatever the outcome). Empty when the renderer cannot make the texture. `bands` says whether
// it may be cut in bands: only a texture drawn at its own size may, since SDL would stretch
// each band apart from the others.
enum class Bands { allowed, whole };
BandedTexture uploadAndFree(SDL_Renderer* renderer, SDL_Surface* surface, Bands bands);

// Draws `texture` at `target`: one of a single band stretched to it, as SDL_RenderCopy does;
// one of several bands at its own size, which `target` must have.
void drawBanded(SDL_Renderer* renderer, const BandedTexture& texture, const SDL_Rect& target);

// Sets the blending of every band.
void setBlendMode(const BandedTexture& texture, SDL_BlendMode mode);

// Destroys every band and empties `texture`.
void destroyBanded(BandedTexture& texture);

}  // namespace pomelo::platform::sdl
