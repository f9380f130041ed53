#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/Time.h"

namespace pomelo::platform {

class RunLoop;

// A repeating timer owned by the run loop it was scheduled on. Callers keep a std::weak_ptr to
// it: once invalidated it never fires again, and the run loop lets go of it.
//
// The object is the caller's handle; the loop keeps the timer's deadline in its own contiguous
// table, so that finding the next deadline never reaches into timer objects. The handler lives
// in the object (see TimerWith), which never moves while the loop's table may.
class Timer {
  public:
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Stops the timer for good. Safe to call from inside its own firing, and more than once.
    void invalidate();
    bool isValid() const { return valid_; }
    Nanoseconds interval() const { return interval_; }
    // The instant of the next firing, on the grid start + k * interval.
    Nanoseconds nextFireTime() const;

  protected:
    using Invoke = void (*)(Timer&);
    Timer(Nanoseconds interval, Invoke invoke) : interval_(interval), invoke_(invoke) {}
    ~Timer() = default;

  private:
    friend class RunLoop;

    Nanoseconds interval_;
    Invoke invoke_;
    // The loop the timer is scheduled on and, while valid, its row in the loop's table; the
    // loop keeps the row up to date as rows move, and clears the loop when it goes first.
    RunLoop* loop_ = nullptr;
    std::size_t row_ = 0;
    // The last deadline the loop held for the timer once it stopped or went.
    Nanoseconds stoppedAt_ = 0;
    bool valid_ = true;
};

// A timer holding its handler by value. The loop calls it through one plain function pointer,
// made for the handler's own type, so a handler that calls a member function compiles to that
// call, with nothing in between.
template <typename Handler>
class TimerWith final : public Timer {
  public:
    TimerWith(Nanoseconds interval, Handler handler)
        : Timer(interval, &TimerWith::invokeHandler), handler_(std::move(handler)) {}

  private:
    static void invokeHandler(Timer& timer) { static_cast<TimerWith&>(timer).handler_(); }

    Handler handler_;
};

}  // namespace pomelo::platform
