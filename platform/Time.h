#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

// Time is kept in whole nanoseconds so that intervals such as 0.01 s and 0.025 s are exact and
// deadlines never drift through rounding.

namespace pomelo::platform {

using Nanoseconds = std::int64_t;

constexpr Nanoseconds kNanosecondsPerSecond = 1'000'000'000;
constexpr Nanoseconds milliseconds(std::int64_t ms) {
    return ms * 1'000'000;
}

// Rounds to the nearest nanosecond: 0.01 becomes exactly 10'000'000.
inline Nanoseconds nanosecondsFromSeconds(double seconds) {
    return static_cast<Nanoseconds>(
        std::llround(seconds * static_cast<double>(kNanosecondsPerSecond)));
}

inline double secondsFromNanoseconds(Nanoseconds ns) {
    return static_cast<double>(ns) / static_cast<double>(kNanosecondsPerSecond);
}

// The earlier of two deadlines, either of which may be missing (nothing due).
constexpr std::optional<Nanoseconds> earliest(std::optional<Nanoseconds> a,
                                              std::optional<Nanoseconds> b) {
    if (!a) return b;
    if (!b) return a;
    return *a < *b ? a : b;
}

}  // namespace pomelo::platform
