/*
 * Chooses between the script's tilt and the recording's by comparing the script's last tilt time
 * with that of the newest sample in effect.
 */
#include "platform/launch/ReplayTilt.h"

namespace pomelo::platform {

double ReplayTilt::x(Nanoseconds now) const {
    const std::size_t taken = recording_.samplesTakenEffect(now);
    const bool recordingUsed = taken > 0;
    if (script_ && scriptTiltedAt_ &&
        (!recordingUsed || recording_.sampleTime(taken - 1) <= *scriptTiltedAt_)) {
        return script_->x();
    }
    return recordingUsed ? recording_.xAt(now) : 0.0;
}

}  // namespace pomelo::platform
