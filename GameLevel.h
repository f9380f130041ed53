#pragma once

#include <string_view>

namespace pomelo {

// How fast a level's two objects fall, in points per tick. The levels differ in nothing else.
struct GameLevel {
    std::string_view name;
    double bananaFallStep;
    double banana2FallStep;
};

inline constexpr GameLevel kEasyLevel{"easy", 1.7, 2.0};
inline constexpr GameLevel kMediumLevel{"medium", 2.0, 2.3};
inline constexpr GameLevel kHardLevel{"hard", 2.3, 2.6};

}  // namespace pomelo
