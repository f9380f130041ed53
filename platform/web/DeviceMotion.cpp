/*
 * Turns a browser's reading into a sample in g, remembering the browser's sign from one call to
 * the next.
 */
#include "platform/web/DeviceMotion.h"

#include <cmath>

namespace pomelo::platform::web {

std::optional<Acceleration> MotionConverter::convert(const MotionReading& reading,
                                                     Nanoseconds now) {
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) {
        return std::nullopt;
    }
    const double facing = reading.y + reading.z;
    if (facing > kUndecided) sign_ = -1;
    if (facing < -kUndecided) sign_ = 1;
    // Face up on Android, z = 9.80665 keeps sign_ at -1 and gives z = -1.
    const double scale = sign_ / kStandardGravity;
    return Acceleration{reading.x * scale, reading.y * scale, reading.z * scale, now};
}

}  // namespace pomelo::platform::web
