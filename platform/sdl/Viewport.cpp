/*
 * Scales a picture of fixed shape to fit an output, centres it, and converts between its points
 * and output pixels.
 */
#include "platform/sdl/Viewport.h"

#include <algorithm>
#include <cmath>

namespace pomelo::platform::sdl {

namespace {
int roundToInt(float v) {
    return static_cast<int>(std::lround(v));
}
}  // namespace

Viewport::Viewport(Size content, int width, int height) {
    // Leaves the scale at zero, which pointAt() checks before dividing.
    if (width <= 0 || height <= 0 || content.width <= 0 || content.height <= 0) return;
    // The smaller ratio lets both sides fit: 320 x 480 in 800 x 600 gives min(2.5, 1.25) = 1.25, a
    // 400 x 600 picture and bars 200 wide.
    scale_ = std::min(static_cast<float>(width) / content.width,
                      static_cast<float>(height) / content.height);
    const int pictureWidth = std::min(width, roundToInt(content.width * scale_));
    const int pictureHeight = std::min(height, roundToInt(content.height * scale_));
    // Whole-pixel bars, so that the picture's edges stay sharp.
    picture_ = {(width - pictureWidth) / 2, (height - pictureHeight) / 2, pictureWidth,
                pictureHeight};
    originX_ = static_cast<float>(picture_.x);
    originY_ = static_cast<float>(picture_.y);
}

PixelRect Viewport::toPixels(const Rect& points) const {
    return {roundToInt(originX_ + points.minX() * scale_),
            roundToInt(originY_ + points.minY() * scale_), roundToInt(points.size.width * scale_),
            roundToInt(points.size.height * scale_)};
}

Point Viewport::pointAt(float x, float y) const {
    // Without a scale there is no inverse, so the answer is a point outside the content.
    if (scale_ <= 0) return {-1, -1};
    return {(x - originX_) / scale_, (y - originY_) / scale_};
}

}  // namespace pomelo::platform::sdl
