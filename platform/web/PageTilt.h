#pragma once

// The browser's tilt: whichever input the player used last. Needs no browser: the front end
// turns the page's events into the calls below.
//
// - The phone's motion sensor (see DeviceMotion.h): the latest sample is held and read when an
//   update is due. The first sample takes over when nothing else has been used; after another
//   input took over, the sensor takes the tilt back only once it moves kMotionTakeOver g from
//   where it was then, so that a phone lying at an angle does not snatch it from the keys.
// - The player's hand, where there is no motion data: Left or A, or a finger (or the mouse)
//   held on the left half of the screen, tilts left by kHandTilt; Right, D or the right half
//   tilts right; both ways or none is level. Any press or release is a use.
// - A script's tilt is used each time the script tilts (scriptDidTilt).
// Until something is used, the device lies level.

#include <cstdint>
#include <map>
#include <optional>

#include "platform/Accelerometer.h"

namespace pomelo::platform::web {

enum class PageTiltDevice { none, motion, hand, script };
enum class TiltKey { leftArrow, a, rightArrow, d };
enum class ScreenHalf { left, right };

class PageTilt final : public TiltSource {
  public:
    static constexpr double kHandTilt = 0.5;
    static constexpr double kMotionTakeOver = 0.15;

    void setMotion(const Acceleration& sample);
    // A key went down or up; repeats of a held key are not changes and should not be passed.
    void setKey(TiltKey key, bool down);
    // A pointer (a finger, or the mouse) is held on one half of the screen, or let go.
    void holdPointer(int pointer, ScreenHalf half);
    void releasePointer(int pointer);
    bool isHeld(int pointer) const { return pointers_.count(pointer) > 0; }
    // The page lost the keyboard's focus: what was held is let go, since its release will not
    // arrive.
    void releaseAll();
    // Not owned: the tilt a script sets.
    void setScriptTilt(const SettableTilt* tilt) { script_ = tilt; }
    void scriptDidTilt() { use(PageTiltDevice::script); }

    PageTiltDevice deviceInUse() const { return inUse_; }
    bool hasMotion() const { return motion_.has_value(); }
    Acceleration currentTilt(Nanoseconds now) override;
    // How many times the accelerometer has read this source: one per update delivered.
    std::int64_t readCount() const { return readCount_; }

  private:
    void use(PageTiltDevice device);
    double handX() const;

    PageTiltDevice inUse_ = PageTiltDevice::none;
    std::optional<Acceleration> motion_;
    double motionAnchor_ = 0;
    bool keys_[4] = {false, false, false, false};
    std::map<int, ScreenHalf> pointers_;
    const SettableTilt* script_ = nullptr;
    std::int64_t readCount_ = 0;
};

}  // namespace pomelo::platform::web
