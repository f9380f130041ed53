#pragma once

#include <cstdint>
#include <functional>

#include "platform/Time.h"

namespace pomelo::platform {

class RunLoop;

// A repeating timer owned by the run loop it was scheduled on. Callers keep a std::weak_ptr to
// it: once invalidated it never fires again, and the run loop lets go of it.
class Timer {
  public:
    using Handler = std::function<void()>;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good. Safe to call from inside its own firing, and more than once.
    void invalidate() { valid_ = false; }
    bool isValid() const { return valid_; }
    Nanoseconds interval() const { return interval_; }
    // The instant of the next firing, on the grid start + k * interval.
    Nanoseconds nextFireTime() const { return deadline_; }

  private:
    friend class RunLoop;
    Timer(Nanoseconds interval, Nanoseconds firstDeadline, Handler handler)
        : interval_(interval), deadline_(firstDeadline), handler_(std::move(handler)) {}

    Nanoseconds interval_;
    Nanoseconds deadline_;
    Handler handler_;
    bool valid_ = true;
};

}  // namespace pomelo::platform
