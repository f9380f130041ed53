#pragma once

#include "platform/Time.h"

namespace pomelo::platform {

// The source of "now" for the run loop. Production uses the monotonic clock; tests, replays and
// the headless mode use a manual clock that only moves when told to.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual Nanoseconds now() const = 0;
};

// Monotonic time since this clock was made, so that a fresh clock starts near zero.
class MonotonicClock final : public Clock {
  public:
    MonotonicClock();
    Nanoseconds now() const override;

  private:
    Nanoseconds origin_;
};

class ManualClock final : public Clock {
  public:
    explicit ManualClock(Nanoseconds start = 0) : now_(start) {}
    Nanoseconds now() const override { return now_; }
    // Time never runs backwards: a target earlier than now is ignored.
    void setNow(Nanoseconds t) {
        if (t > now_) now_ = t;
    }
    void advance(Nanoseconds d) { setNow(now_ + d); }

  private:
    Nanoseconds now_;
};

}  // namespace pomelo::platform
