#pragma once

// A phone's motion sensor as a browser reports it, turned into the platform's accelerometer
// sample. Needs no browser: the page hands over the numbers of each devicemotion event.
//
// Browsers disagree on the sign of every axis of accelerationIncludingGravity: Android's report
// a phone lying face up as z = +9.8 m/s² and its right edge down as negative x; iOS Safari
// reports the opposite on every axis. While playing, a phone is held face up or upright, where
// y + z points the same way as gravity's pull on the screen's face, so the sign of y + z tells
// the two apart from the reading itself. A reading that cannot tell (y + z near zero: the phone
// on its side or upside down) keeps the sign last seen.

#include <optional>

#include "platform/Accelerometer.h"

namespace pomelo::platform::web {

constexpr double kStandardGravity = 9.80665;

// accelerationIncludingGravity in m/s²; a field the browser left null is NaN.
struct MotionReading {
    double x = 0;
    double y = 0;
    double z = 0;
};

class MotionConverter {
  public:
    // Below this |y + z|, in m/s², a reading cannot tell the browser's convention.
    static constexpr double kUndecided = 1.0;

    // The reading in g, x positive with the right edge down and z = -1 face up; nothing for a
    // reading with a null or non-finite field, which is not a sample.
    std::optional<Acceleration> convert(const MotionReading& reading, Nanoseconds now);

  private:
    // -1 for Android's convention, +1 for iOS's; Android's until a reading tells.
    double sign_ = -1;
};

}  // namespace pomelo::platform::web
