#pragma once

// The headless mode's tilt with a recording (--tilt-file) beside a script: whichever was used
// last steers, as in the window. A sample of the recording is used when it takes effect, a
// script's tilt command when it runs; at the same instant the script's command, which runs
// after the sample has taken effect, wins. Until either is used the device lies level.

#include <optional>

#include "platform/Accelerometer.h"
#include "platform/launch/RecordedTilt.h"

namespace pomelo::platform {

class ReplayTilt final : public TiltSource {
  public:
    // Not owned.
    explicit ReplayTilt(const RecordedTilt& recording) : recording_(recording) {}

    // Not owned: the tilt the script's commands set.
    void setScriptTilt(const SettableTilt* tilt) { script_ = tilt; }
    // The script tilted at `now`.
    void scriptDidTilt(Nanoseconds now) { scriptTiltedAt_ = now; }

    double x(Nanoseconds now) const;
    Acceleration currentTilt(Nanoseconds now) override { return {x(now), 0, -1, now}; }

  private:
    const RecordedTilt& recording_;
    const SettableTilt* script_ = nullptr;
    std::optional<Nanoseconds> scriptTiltedAt_;
};

}  // namespace pomelo::platform
