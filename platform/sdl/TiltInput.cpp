/*
 * Picks one sideways tilt out of several inputs, the last one used. The setters store a reading
 * and call use() when it counts as a use. A recording has no such event, so deviceInUse() polls
 * it, which means that asking for the tilt can itself change the input in use. currentTilt() goes
 * through x() and so through that poll.
 */
#include "platform/sdl/TiltInput.h"

#include <algorithm>
#include <cmath>

namespace pomelo::platform::sdl {

void TiltInput::use(TiltDevice device) {
    // The sensor is measured from where it was when it lost the player's hand, so that a pad
    // resting at an angle does not snatch the tilt back.
    if (device != TiltDevice::sensor && sensor_) sensorAnchor_ = *sensor_;
    inUse_ = device;
}

void TiltInput::setKey(TiltKey key, bool down) {
    keys_[static_cast<int>(key)] = down;
    use(TiltDevice::keyboard);
}

double TiltInput::keyboardX() const {
    const bool left =
        keys_[static_cast<int>(TiltKey::leftArrow)] || keys_[static_cast<int>(TiltKey::a)];
    const bool right =
        keys_[static_cast<int>(TiltKey::rightArrow)] || keys_[static_cast<int>(TiltKey::d)];
    // Both directions held give 0.5 - 0.5 = 0, which is level.
    return (right ? kKeyTilt : 0.0) - (left ? kKeyTilt : 0.0);
}

void TiltInput::setStick(double position) {
    const double magnitude = std::abs(position);
    // Past the dead zone the scale restarts from zero, so a tilt starts gently.
    stick_ = magnitude <= kStickDeadZone
                 ? 0.0
                 : std::copysign(std::min(1.0, (magnitude - kStickDeadZone) / (1 - kStickDeadZone)),
                                 position);
    if (stick_ != 0) use(TiltDevice::stick);
}

void TiltInput::setSensor(double x) {
    if (!sensor_) sensorAnchor_ = x;
    sensor_ = x;
    if (inUse_ == TiltDevice::sensor) return;
    // From an anchor of 0.30, only a reading above 0.45 or below 0.15 takes over.
    if (inUse_ == TiltDevice::none || std::abs(x - sensorAnchor_) > kSensorTakeOver) {
        use(TiltDevice::sensor);
    }
}

void TiltInput::setRecording(const RecordedTilt* recording) {
    recording_ = recording;
    recordingSeen_ = 0;
}

TiltDevice TiltInput::deviceInUse(Nanoseconds now) {
    if (recording_) {
        // Only a changed count is a use, so a key pressed between two samples keeps the tilt until
        // the next sample takes effect.
        const std::size_t taken = recording_->samplesTakenEffect(now);
        if (taken != recordingSeen_) {
            recordingSeen_ = taken;
            use(TiltDevice::recording);
        }
    }
    return inUse_;
}

double TiltInput::x(Nanoseconds now) {
    switch (deviceInUse(now)) {
        case TiltDevice::none:
            return 0;
        case TiltDevice::keyboard:
            return keyboardX();
        case TiltDevice::stick:
            return stick_;
        case TiltDevice::sensor:
            return sensor_.value_or(0);
        case TiltDevice::recording:
            return recording_ ? recording_->xAt(now) : 0;
        case TiltDevice::script:
            return script_ ? script_->x() : 0;
    }
    return 0;
}

Acceleration TiltInput::currentTilt(Nanoseconds now) {
    ++readCount_;
    // Only the sideways part varies; the constant -1 is the pull of gravity on a device lying
    // level.
    return {x(now), 0, -1, now};
}

}  // namespace pomelo::platform::sdl
