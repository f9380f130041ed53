/*
 * Checks that a MotionConverter turns readings from two platforms with opposite signs into one
 * acceleration in g. Readings are written as multiples of g, and the sign of y + z tells the
 * conventions apart. A converter remembers the convention it last saw, so independent cases each
 * build a new one, while the last test carries one through a sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/web/DeviceMotion.h"

namespace pomelo::platform::web {
namespace {

constexpr double kNull = std::numeric_limits<double>::quiet_NaN();
constexpr double g = kStandardGravity;

struct ReadingCase {
    const char* what;
    MotionReading reading;
    double x;  // in g, positive with the right edge down
};

TEST(MotionConverter, RightEdgeDownIsPositiveInBothConventions) {
    const ReadingCase cases[] = {
        {"Android, face up, level", {0, 0, g}, 0},
        {"Android, face up, right edge down", {-0.3 * g, 0, 0.95 * g}, 0.3},
        {"Android, face up, left edge down", {0.3 * g, 0, 0.95 * g}, -0.3},
        {"Android, upright, right edge down", {-0.2 * g, 0.97 * g, 0.1 * g}, 0.2},
        {"iOS, face up, right edge down", {0.3 * g, 0, -0.95 * g}, 0.3},
        {"iOS, face up, left edge down", {-0.3 * g, 0, -0.95 * g}, -0.3},
        {"iOS, upright, right edge down", {0.2 * g, -0.97 * g, -0.1 * g}, 0.2},
    };
    for (const ReadingCase& c : cases) {
        MotionConverter converter;
        const std::optional<Acceleration> sample = converter.convert(c.reading, 7);
        // Stops the test here, since the lines below dereference the optional.
        ASSERT_TRUE(sample) << c.what;
        EXPECT_NEAR(sample->x, c.x, 1e-12) << c.what;
        // Gravity lies mostly on z when flat and on y when upright, so the sum covers both poses:
        // 0.97 g + 0.1 g on Android must turn negative.
        EXPECT_LT(sample->z + sample->y, 0) << c.what << ": the platform's face up is z = -1";
        EXPECT_EQ(sample->timestamp, 7);
    }
}

TEST(MotionConverter, AReadingWithANullOrNonFiniteFieldIsNoSample) {
    const double inf = std::numeric_limits<double>::infinity();
    // One bad axis is enough to reject a reading, so each axis is null once with the other two
    // valid.
    const MotionReading readings[] = {{kNull, kNull, kNull}, {kNull, 0, g}, {0, kNull, g},
                                      {0, 0, kNull},         {inf, 0, g},   {0, -inf, g}};
    for (const MotionReading& reading : readings) {
        MotionConverter converter;
        EXPECT_FALSE(converter.convert(reading, 0))
            << reading.x << " " << reading.y << " " << reading.z;
    }
}

TEST(MotionConverter, AReadingThatCannotTellKeepsTheConventionLastSeen) {
    MotionConverter converter;
    // On its side (y + z near zero) the first reading falls back on Android's convention.
    EXPECT_NEAR(converter.convert({-0.5 * g, 0.2, -0.2}, 0)->x, 0.5, 1e-12);
    // iOS, face up, right edge down; then on its side with x unchanged: still iOS.
    EXPECT_NEAR(converter.convert({0.4 * g, 0, -g}, 0)->x, 0.4, 1e-12);
    // Here y + z is exactly 0, so only the remembered convention decides; the Android fallback
    // would give -0.4.
    EXPECT_NEAR(converter.convert({0.4 * g, 0.3, -0.3}, 0)->x, 0.4, 1e-12);
    // Back to Android, face up.
    EXPECT_NEAR(converter.convert({0.4 * g, 0, g}, 0)->x, -0.4, 1e-12);
    EXPECT_NEAR(converter.convert({0.4 * g, 0.3, -0.3}, 0)->x, -0.4, 1e-12);
}

}  // namespace
}  // namespace pomelo::platform::web
