#pragma once

#include <cstdint>

namespace pomelo::platform {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    static constexpr Color rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
        return {static_cast<std::uint8_t>(hex >> 16U), static_cast<std::uint8_t>(hex >> 8U),
                static_cast<std::uint8_t>(hex), alpha};
    }
    static constexpr Color clear() { return {}; }
    bool isOpaque() const { return a == 255; }
    bool isClear() const { return a == 0; }
    friend bool operator==(const Color&, const Color&) = default;
};

// `color` with its lightness, as HSL measures it, scaled by `factor` (clamped to black and
// white), and its hue, saturation and alpha kept: below 1, a darker shade of its own colour
// that keeps its strength, where multiplying by a grey would dull it towards grey (an orange
// would go brown). Each front end draws a pressed button with it.
Color scaledLightness(Color color, double factor);

}  // namespace pomelo::platform
