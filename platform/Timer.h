#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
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
    // Told the instant the firing fires at, which the loop already holds.
    using Invoke = void (*)(Timer&, Nanoseconds now);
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
// call, with nothing in between. A handler that takes a Nanoseconds is given the instant it
// fires at, as the clock read it for this firing, so it need not ask the clock again.
template <typename Handler>
class TimerWith final : public Timer {
  public:
    TimerWith(Nanoseconds interval, Handler handler)
        : Timer(interval, &TimerWith::invokeHandler), handler_(std::move(handler)) {}

  private:
    static void invokeHandler(Timer& timer, [[maybe_unused]] Nanoseconds now) {
        if constexpr (std::is_invocable_v<Handler&, Nanoseconds>) {
            static_cast<TimerWith&>(timer).handler_(now);
        } else {
            static_cast<TimerWith&>(timer).handler_();
        }
    }

    Handler handler_;
};

}  // namespace pomelo::platform
