/*
 * Holds the latest motion sample, the held keys and pointers and a script's tilt side by side;
 * inUse_ picks the one that currentTilt() reads. Input switches it through use(), reading never
 * does.
 */
#include "platform/web/PageTilt.h"

#include <cmath>

namespace pomelo::platform::web {

void PageTilt::use(PageTiltDevice device) {
    // Each use of another device moves the anchor to the latest x. From an anchor of 0.30, a
    // sample of 0.40 is only stored, while 0.46 takes the tilt back.
    if (device != PageTiltDevice::motion && motion_) motionAnchor_ = motion_->x;
    inUse_ = device;
}

void PageTilt::setMotion(const Acceleration& sample) {
    if (!motion_) motionAnchor_ = sample.x;
    motion_ = sample;
    if (inUse_ == PageTiltDevice::motion) return;
    if (inUse_ == PageTiltDevice::none || std::abs(sample.x - motionAnchor_) > kMotionTakeOver) {
        use(PageTiltDevice::motion);
    }
}

void PageTilt::setKey(TiltKey key, bool down) {
    keys_[static_cast<int>(key)] = down;
    use(PageTiltDevice::hand);
}

void PageTilt::holdPointer(int pointer, ScreenHalf half) {
    pointers_[pointer] = half;
    use(PageTiltDevice::hand);
}

void PageTilt::releasePointer(int pointer) {
    // A pointer not held, such as one releaseAll() already dropped, is no use of the hand.
    if (pointers_.erase(pointer) > 0) use(PageTiltDevice::hand);
}

void PageTilt::releaseAll() {
    // Noted before clearing: with nothing held, the device in use stays.
    bool wasHeld = !pointers_.empty();
    for (const bool key : keys_) wasHeld = wasHeld || key;
    pointers_.clear();
    for (bool& key : keys_) key = false;
    if (wasHeld) use(PageTiltDevice::hand);
}

double PageTilt::handX() const {
    bool left = keys_[static_cast<int>(TiltKey::leftArrow)] || keys_[static_cast<int>(TiltKey::a)];
    bool right =
        keys_[static_cast<int>(TiltKey::rightArrow)] || keys_[static_cast<int>(TiltKey::d)];
    for (const auto& [pointer, half] : pointers_) {
        (half == ScreenHalf::left ? left : right) = true;
    }
    return (right ? kHandTilt : 0.0) - (left ? kHandTilt : 0.0);
}

Acceleration PageTilt::currentTilt(Nanoseconds now) {
    ++readCount_;
    switch (inUse_) {
        case PageTiltDevice::none:
            break;
        case PageTiltDevice::motion:
            // motion_ is set here, since only setMotion() selects this device, after storing a
            // sample.
            return {motion_->x, motion_->y, motion_->z, now};
        case PageTiltDevice::hand:
            return {handX(), 0, -1, now};
        case PageTiltDevice::script:
            return {script_ ? script_->x() : 0, 0, -1, now};
    }
    return {0, 0, -1, now};
}

}  // namespace pomelo::platform::web
