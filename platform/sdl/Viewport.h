#pragma once

// Where the 320 x 480 point screen lies in a window's pixels. The picture keeps its aspect
// ratio and stands centred, with bars on the two sides the window has to spare. Needs no SDL.
//
// - Every rectangle maps to whole pixels: its origin and its size are rounded separately, so
//   that an image moving by fractions of a point keeps one pixel size (and one rasterisation).
// - pointAt() is the inverse of the mapping, for turning clicks back into points.

#include "platform/Geometry.h"

namespace pomelo::platform::sdl {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Viewport {
  public:
    Viewport() = default;
    // Fits `content` (points) into an output of `width` x `height` pixels.
    Viewport(Size content, int width, int height);

    // Pixels per point; zero for an output of no area.
    float scale() const { return scale_; }
    // The whole picture, in pixels.
    PixelRect picture() const { return picture_; }
    PixelRect toPixels(const Rect& points) const;
    // The point under output pixel (x, y); outside the picture's rectangle for a bar.
    Point pointAt(float x, float y) const;

    friend bool operator==(const Viewport&, const Viewport&) = default;

  private:
    float scale_ = 0;
    float originX_ = 0;
    float originY_ = 0;
    PixelRect picture_;
};

}  // namespace pomelo::platform::sdl
