#pragma once

// The main run loop: repeating timers on a clock, fired one at a time on the calling thread.
//
// What callers may rely on:
// - A timer first fires one interval after it was scheduled, never inside the call that
//   schedules it, and then on the grid start + k * interval.
// - Two firings due at the same instant run in the order their timers were scheduled: the timer
//   scheduled earlier fires first. A repeating timer keeps its place in that order for life.
// - A firing that is late by at most kMaxCatchUpIntervals intervals (a slow frame) is caught up:
//   the missed firings run back to back. When a timer is later than that (the process was
//   paused, the machine slept, the window was minimised) the missed firings are dropped: it
//   fires once and its next firing is the next point of its own grid.
// - Invalidating a timer, from anywhere including its own handler, stops it for good.
//
// Front ends drive the loop in one of two ways, never nested:
// - a desktop loop waits until nextDeadline() and then calls runDue();
// - a browser frame callback calls runDue() and returns.
// Tests and the headless mode move a ManualClock through runUntil().

#include <memory>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace pomelo::platform {

class ManualClock;

class RunLoop {
  public:
    static constexpr std::int64_t kMaxCatchUpIntervals = 2;

    explicit RunLoop(const Clock& clock) : clock_(clock) {}
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    const Clock& clock() const { return clock_; }
    Nanoseconds now() const { return clock_.now(); }

    // Schedules a repeating timer; the loop owns it until it is invalidated.
    std::weak_ptr<Timer> scheduleRepeating(Nanoseconds interval, Timer::Handler handler);

    // The earliest instant at which a valid timer is due, if any and if not suspended.
    std::optional<Nanoseconds> nextDeadline() const;

    // Fires every timer that is due at the clock's current time, in deadline order.
    // Returns the number of firings.
    int runDue();

    // Moves a manual clock forward to `until`, stopping at every deadline on the way so that each
    // firing sees the clock read its own deadline. Events due at `until` itself run too.
    int runUntil(ManualClock& clock, Nanoseconds until);

    // While suspended nothing fires. Resuming does not replay what was missed.
    void suspend() { suspended_ = true; }
    void resume() { suspended_ = false; }
    bool isSuspended() const { return suspended_; }

  private:
    std::shared_ptr<Timer> earliestDue(Nanoseconds now) const;
    void fire(Timer& timer, Nanoseconds now);
    void dropInvalidTimers();

    const Clock& clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::uint64_t nextOrder_ = 0;
    bool suspended_ = false;
};

}  // namespace pomelo::platform
