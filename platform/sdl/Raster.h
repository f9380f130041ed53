#pragma once

// An image rasterised, and what names one: shared by the rasteriser and the rasters kept
// across launches.

#include <SDL.h>

#include <string>

namespace pomelo::platform::sdl {

// One image rasterised: its pixels, and whether every one is opaque (then in a format without
// alpha, which a software renderer copies without blending).
struct Raster {
    SDL_Surface* surface = nullptr;  // null when the SVG cannot be drawn
    bool opaque = false;
};

// An image at a pixel size: assets/NAME.svg drawn at `width` x `height`.
struct ArtRequest {
    std::string name;
    int width = 0;
    int height = 0;
    friend bool operator==(const ArtRequest&, const ArtRequest&) = default;
};

}  // namespace pomelo::platform::sdl
