/*
 * Runs one repeating timer while a delegate is set and reads the tilt source afresh at each
 * firing, so a swapped source counts from the next update.
 */
#include "platform/Accelerometer.h"

namespace pomelo::platform {

Accelerometer::~Accelerometer() {
    // The timer's callback holds a bare `this`, so it must not outlive the accelerometer.
    if (auto timer = updates_.lock()) timer->invalidate();
}

void Accelerometer::setUpdateInterval(double seconds) {
    if (seconds == updateInterval_) return;
    updateInterval_ = seconds;
    // Without a delegate the interval is only stored, for setDelegate to start with.
    if (delegate_) restartUpdates();
}

void Accelerometer::setDelegate(AccelerometerDelegate* delegate) {
    if (delegate) delegateSetAt_ = runLoop_.now();
    if (delegate == delegate_) return;
    const bool wasRunning = delegate_ != nullptr;
    delegate_ = delegate;
    // Changing from one delegate to another keeps the update grid; only a start or stop touches
    // the timer.
    if (!delegate_) {
        if (auto timer = updates_.lock()) timer->invalidate();
    } else if (!wasRunning) {
        restartUpdates();
    }
}

void Accelerometer::restartUpdates() {
    // Two timers would otherwise deliver side by side.
    if (auto timer = updates_.lock()) timer->invalidate();
    updates_ = runLoop_.scheduleRepeating(nanosecondsFromSeconds(updateInterval_),
                                          [this](Nanoseconds now) { deliverUpdate(now); });
}

void Accelerometer::deliverUpdate(Nanoseconds now) {
    if (!delegate_) return;
    TiltSource& source = source_ ? *source_ : level_;
    const Acceleration sample = source.currentTilt(now);
    delegate_->accelerometerDidAccelerate(*this, sample);
}

}  // namespace pomelo::platform
