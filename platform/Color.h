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

}  // namespace pomelo::platform
