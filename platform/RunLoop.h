#pragma once

// The main run loop: repeating timers on a manual clock, fired one at a time on the calling
// thread.
//
// What callers may rely on:
// - A timer first fires one interval after it was scheduled, never inside the call that
//   schedules it, and then on the grid start + k * interval.
// - Two firings due at the same instant run in the order their timers were scheduled: the timer
//   scheduled earlier fires first. A repeating timer keeps its place in that order for life.
// - runUntil() walks the clock through every deadline up to its target, so each firing sees the
//   clock read its own deadline and a late caller loses no firing: a 50 ms frame brings all five
//   10 ms firings, in order.
// - How much is caught up is the caller's choice: dropMissedBefore() drops the firings due
//   before an instant and leaves every timer on its own grid. The launch layer's step uses it to
//   cap a step at a quarter of a second, so that a process stopped for seconds never replays them.
// - Invalidating a timer, from anywhere including its own handler, stops it for good.
// - While suspended nothing fires; resume() drops everything that fell due meanwhile, so
//   nothing missed is replayed.

#include <memory>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace pomelo::platform {

class RunLoop {
  public:
    explicit RunLoop(const Clock& clock) : clock_(clock) {}
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    const Clock& clock() const { return clock_; }
    Nanoseconds now() const { return clock_.now(); }

    // Schedules a repeating timer; the loop owns it until it is invalidated.
    std::weak_ptr<Timer> scheduleRepeating(Nanoseconds interval, Timer::Handler handler);

    // The earliest instant at which a valid timer is due, if any and if not suspended.
    // Inline, since a front end asks before every step and an optional returned from a call
    // goes through memory.
    std::optional<Nanoseconds> nextDeadline() const {
        if (suspended_) return std::nullopt;
        // The last firing call left the earliest timer behind; a timer invalidated since sends
        // this back to a scan.
        if (!nextKnown_ || (next_ && !next_->valid_)) findNext();
        if (!next_) return std::nullopt;
        return next_->deadline_;
    }

    // Fires the timers due at the clock's current time, in deadline order, each once: a timer
    // that is further behind moves on to its first grid point after now. Returns the firings.
    int runDue();

    // Moves `clock` (the loop's own) forward to `until`, stopping at every deadline on the way so
    // that each firing sees the clock read its own deadline. Firings due at `until` run too.
    int runUntil(ManualClock& clock, Nanoseconds until);

    // Every timer due before `instant` moves on to its first grid point at or after it, firing
    // nothing.
    void dropMissedBefore(Nanoseconds instant);

    void suspend() { suspended_ = true; }
    // Resumes at the clock's current time, dropping whatever fell due while suspended.
    void resume();
    bool isSuspended() const { return suspended_; }

    // Every firing since the loop was made, for the front ends' statistics.
    std::uint64_t firingCount() const { return firingCount_; }

  private:
    // The earliest valid timer (the first scheduled among equal deadlines), remembered for
    // nextDeadline(); null when none is valid.
    Timer* findEarliest();
    // The same for nextDeadline(), which may not note invalid timers.
    void findNext() const;
    // The earliest valid timer, without a scan while the last one still holds.
    Timer* earliestTimer() {
        if (nextKnown_ && (!next_ || next_->valid_)) return next_;
        return findEarliest();
    }
    // Moves `timer` on its grid past `now` and runs its handler.
    void fire(Timer& timer, Nanoseconds now);
    void dropInvalidTimers();

    const Clock& clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    bool suspended_ = false;
    bool hasInvalid_ = false;  // an invalidated timer may still be in timers_
    // The earliest valid timer, as the last scan found it; known until a deadline moves.
    mutable Timer* next_ = nullptr;
    mutable bool nextKnown_ = false;
    int firingDepth_ = 0;  // firing calls in progress (a handler may call runDue() too)
    std::uint64_t firingCount_ = 0;
};

}  // namespace pomelo::platform
