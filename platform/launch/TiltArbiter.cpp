/*
 * Turns the inputs that front ends feed in into one tilt per read. The setters keep each input's
 * state and, when a continuous or scripted input counts as used, stamp it through use(), which
 * remembers only the latest stamp and its owner. steering() then picks in a fixed order: something
 * held, the bot, a recording's sample newer than that stamp, and last the stamp's owner;
 * currentTilt() turns the pick into an acceleration. A setter calls personTookOver() before
 * stamping its own use, because that call may stamp the device's motion, and the later stamp wins.
 */
#include "platform/launch/TiltArbiter.h"

#include <algorithm>
#include <cmath>

#include "platform/Window.h"

namespace pomelo::platform {

namespace {

// A missing use is older than any real one. Since use() counts from 1, a sample (order 0) at the
// same instant as a stamped use is not later, and the stamped use keeps steering.
bool later(const std::optional<TiltArbiter::Use>& a, const std::optional<TiltArbiter::Use>& b) {
    if (!a) return false;
    if (!b) return true;
    return a->at != b->at ? a->at > b->at : a->order > b->order;
}

bool onRightHalf(Point p) {
    return p.x >= Window::kScreenBounds.size.width / 2;
}

}  // namespace

TiltArbiter::Use TiltArbiter::use(Steering input) {
    // The clock never runs back and the count only grows, so the use stamped last is the
    // latest of all: steering() need not compare them.
    latestUse_ = Use{clock_.now(), ++uses_};
    latestUsed_ = input;
    return *latestUse_;
}

void TiltArbiter::personTookOver() {
    if (!bot_) return;
    // Cleared before the listener runs, so a call back into here returns at once.
    bot_ = nullptr;
    // The phone in the hand of the person who took over steers from here, held as it is; a
    // gamepad's sensor may be lying on the desk, and waits until it moves.
    if (deviceMotion_ && !deviceMotionUsed_) deviceMotionUsed_ = use(Steering::deviceMotion);
    if (personTookOver_) personTookOver_();
}

bool TiltArbiter::anythingUsed() const {
    // Held keys and pointers leave no stamp and do not count here, so a sensor's first reading can
    // still claim the steering under them.
    return bot_ || stickUsed_ || padMotionUsed_ || deviceMotionUsed_ || scriptUsed_ ||
           (recording_ && recording_->samplesTakenEffect(clock_.now()) > 0);
}

bool TiltArbiter::anythingHeld() const {
    return keyHeld_ || !pointersHeld_.empty();
}

double TiltArbiter::heldX() const {
    bool left = keys_[static_cast<int>(TiltKey::leftArrow)] || keys_[static_cast<int>(TiltKey::a)];
    bool right =
        keys_[static_cast<int>(TiltKey::rightArrow)] || keys_[static_cast<int>(TiltKey::d)];
    for (const HeldPointer& held : pointersHeld_) (held.onRight ? right : left) = true;
    // Inputs on one side do not add up: A with the left arrow is still 0 - 0.5 = -0.5.
    return (right ? kHeldTilt : 0.0) - (left ? kHeldTilt : 0.0);
}

bool TiltArbiter::moved(std::optional<Motion>& motion, double x) {
    if (!motion) {
        motion = Motion{x, x};
        return false;
    }
    motion->x = x;
    // The anchor stays put for small changes, so a slow drift adds up: from anchor 0.10, a reading
    // of 0.14 is no use, but 0.16 is, and becomes the new anchor.
    if (std::abs(x - motion->anchor) <= kMotionNoise) return false;
    motion->anchor = x;
    return true;
}

void TiltArbiter::setKey(TiltKey key, bool down) {
    keys_[static_cast<int>(key)] = down;
    keyHeld_ = std::find(std::begin(keys_), std::end(keys_), true) != std::end(keys_);
    if (down) personTookOver();
}

void TiltArbiter::pointerDown(PointerId pointer, Point p, bool onButton) {
    if (!fingersSteer() || onButton) return;
    personTookOver();
    // A second press of a pointer already held only updates its half, which keeps one entry per
    // pointer for pointerUp() to remove.
    if (HeldPointer* held = findHeld(pointer)) {
        held->onRight = onRightHalf(p);
    } else {
        pointersHeld_.push_back({pointer, onRightHalf(p)});
    }
}

void TiltArbiter::pointerMoved(PointerId pointer, Point p) {
    if (HeldPointer* held = findHeld(pointer)) held->onRight = onRightHalf(p);
}

void TiltArbiter::pointerUp(PointerId pointer) {
    if (HeldPointer* held = findHeld(pointer)) {
        *held = pointersHeld_.back();
        pointersHeld_.pop_back();
    }
}

TiltArbiter::HeldPointer* TiltArbiter::findHeld(PointerId pointer) {
    for (HeldPointer& held : pointersHeld_) {
        if (held.pointer == pointer) return &held;
    }
    return nullptr;
}

void TiltArbiter::releaseHeld() {
    pointersHeld_.clear();
    std::fill(std::begin(keys_), std::end(keys_), false);
    keyHeld_ = false;
}

void TiltArbiter::setStick(double position) {
    // For example, 0.15 gives 0, 0.575 gives 0.425 / 0.85 = 0.5, and -1 gives -1.
    const double magnitude = std::abs(position);
    // Past the dead zone the scale restarts from zero, so that a tilt starts gently.
    stick_ = magnitude <= kStickDeadZone
                 ? 0.0
                 : std::copysign(std::min(1.0, (magnitude - kStickDeadZone) / (1 - kStickDeadZone)),
                                 position);
    // Coming back to rest is no use: a stick that was used last goes on steering, now level.
    if (stick_ == 0) return;
    personTookOver();
    stickUsed_ = use(Steering::stick);
}

void TiltArbiter::setPadMotion(double x) {
    if (!std::isfinite(x)) return;
    // Read before moved(), which fills padMotion_ on the first reading.
    const bool first = !padMotion_;
    if (moved(padMotion_, x)) {
        personTookOver();
        padMotionUsed_ = use(Steering::padMotion);
    } else if (first && !anythingUsed()) {
        padMotionUsed_ = use(Steering::padMotion);
    }
}

void TiltArbiter::setDeviceMotion(const Acceleration& sample) {
    if (!std::isfinite(sample.x) || !std::isfinite(sample.y) || !std::isfinite(sample.z)) return;
    const bool first = !deviceMotion_;
    deviceReading_ = sample;
    if (first) pointersHeld_.clear();  // from now on fingers only press buttons
    if (moved(deviceMotion_, sample.x)) {
        personTookOver();
        deviceMotionUsed_ = use(Steering::deviceMotion);
    } else if (first && !anythingUsed()) {
        deviceMotionUsed_ = use(Steering::deviceMotion);
    }
}

void TiltArbiter::scriptTilted(double x) {
    script_ = x;
    scriptUsed_ = use(Steering::script);
}

Steering TiltArbiter::steering(Nanoseconds at) const {
    if (anythingHeld()) return Steering::held;
    if (bot_) return Steering::bot;
    if (recording_) {
        if (const std::size_t taken = recording_->samplesTakenEffect(at); taken > 0) {
            // The newest sample in effect, at index taken - 1, competes with the latest stamp.
            if (later(Use{recording_->sampleTime(taken - 1), 0}, latestUse_)) {
                return Steering::recording;
            }
        }
    }
    return latestUsed_;
}

Acceleration TiltArbiter::currentTilt(Nanoseconds at) {
    ++readCount_;
    const auto sideways = [at](double x) { return Acceleration{x, 0, -1, at}; };
    switch (steering(at)) {
        case Steering::level:
            break;
        case Steering::held:
            return sideways(heldX());
        case Steering::stick:
            return sideways(stick_);
        case Steering::padMotion:
            // Only setPadMotion() stamps this use, after moved() has filled padMotion_, so there
            // is a value to read.
            return sideways(padMotion_->x);
        case Steering::deviceMotion:
            return {deviceReading_.x, deviceReading_.y, deviceReading_.z, at};
        case Steering::script:
            return sideways(script_);
        case Steering::recording:
            return sideways(recording_->xAt(at));
        case Steering::bot:
            return bot_->currentTilt(at);
    }
    return sideways(0);
}

}  // namespace pomelo::platform
