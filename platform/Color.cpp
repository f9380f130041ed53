#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace pomelo::platform {

Color scaledLightness(Color color, double factor) {
    const double r = color.r / 255.0;
    const double g = color.g / 255.0;
    const double b = color.b / 255.0;
    const double lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    const double scaled = std::clamp(lightness * factor, 0.0, 1.0);
    // How far a colour can stand from grey at a lightness: most at one half, none at black or
    // white. Each channel's distance from the lightness is the hue's share of that room times
    // the saturation, so stretching the distances by the change of room keeps both.
    const auto room = [](double l) { return 1 - std::abs(2 * l - 1); };
    const double stretch = room(lightness) > 0 ? room(scaled) / room(lightness) : 0;
    const auto channel = [&](double c) {
        return static_cast<std::uint8_t>(
            std::lround(std::clamp(scaled + (c - lightness) * stretch, 0.0, 1.0) * 255));
    };
    return {channel(r), channel(g), channel(b), color.a};
}

}  // namespace pomelo::platform
