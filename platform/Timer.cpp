#include "platform/Timer.h"

#include "platform/RunLoop.h"

namespace pomelo::platform {

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    // The loop marks the timer's row at once, so that no scan has to look at the timer itself.
    if (loop_) loop_->stop(*this);
}

Nanoseconds Timer::nextFireTime() const {
    return valid_ && loop_ ? loop_->deadlineOf(*this) : stoppedAt_;
}

}  // namespace pomelo::platform
