#pragma once

// The desktop's tilt: whichever input the player used last. Needs no SDL: the front end turns
// its events into the calls below.
//
// - Keys: Left or A tilts left, Right or D tilts right, each by kKeyTilt while held; nothing
//   held, or both directions held, is level. Any press or release of a tilt key is a use.
// - The left stick: -1 to 1 becomes -1 g to 1 g, with a dead zone around the centre, outside
//   which the stick is used. A stick back at rest reads level and stays the input in use.
// - A gamepad's accelerometer reads all the time, noise and all, so it only takes over when it
//   moves kSensorTakeOver g from where it was when something else took over (or from its first
//   reading, if nothing else has been used).
// - A recording (--tilt-file) is used each time a new sample of it takes effect.
// - A script's tilt is used each time the script tilts (scriptDidTilt).
// Until something is used, the device lies level.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/Accelerometer.h"
#include "platform/launch/RecordedTilt.h"

namespace pomelo::platform::sdl {

enum class TiltDevice { none, keyboard, stick, sensor, recording, script };
enum class TiltKey { leftArrow, a, rightArrow, d };

// Whether the device is one the person at the window holds (not a script or a recording): a
// bot playing gives way to it.
constexpr bool personSteers(TiltDevice device) {
    return device == TiltDevice::keyboard || device == TiltDevice::stick ||
           device == TiltDevice::sensor;
}

class TiltInput final : public TiltSource {
  public:
    static constexpr double kKeyTilt = 0.5;
    static constexpr double kStickDeadZone = 0.15;
    static constexpr double kSensorTakeOver = 0.15;

    // A key went down or up; repeats of a held key are not changes and should not be passed.
    void setKey(TiltKey key, bool down);
    // The left stick's sideways position, -1 to 1.
    void setStick(double position);
    // A gamepad accelerometer's sideways reading, in g, positive towards the right.
    void setSensor(double x);
    // Not owned; its sample times are the clock's time since launch.
    void setRecording(const RecordedTilt* recording);
    // Not owned: the tilt a script sets.
    void setScriptTilt(const SettableTilt* tilt) { script_ = tilt; }
    void scriptDidTilt() { use(TiltDevice::script); }

    // The input in use at `now`, with the recording brought up to `now`.
    TiltDevice deviceInUse(Nanoseconds now);
    double x(Nanoseconds now);
    Acceleration currentTilt(Nanoseconds now) override;
    // How many times the accelerometer has read this source: one per update delivered.
    std::int64_t readCount() const { return readCount_; }

  private:
    void use(TiltDevice device);
    double keyboardX() const;

    TiltDevice inUse_ = TiltDevice::none;
    bool keys_[4] = {false, false, false, false};
    double stick_ = 0;
    std::optional<double> sensor_;
    double sensorAnchor_ = 0;
    const RecordedTilt* recording_ = nullptr;
    std::size_t recordingSeen_ = 0;
    const SettableTilt* script_ = nullptr;
    std::int64_t readCount_ = 0;
};

}  // namespace pomelo::platform::sdl
