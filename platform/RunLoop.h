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

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"

namespace pomelo::platform {

class RunLoop {
  public:
    explicit RunLoop(const Clock& clock) : clock_(clock) {}
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    const Clock& clock() const { return clock_; }
    Nanoseconds now() const { return clock_.now(); }

    // Schedules a repeating timer; the loop owns it until it is invalidated. The handler is any
    // callable taking nothing, kept by value in the timer.
    template <typename Handler>
    std::weak_ptr<Timer> scheduleRepeating(Nanoseconds interval, Handler handler) {
        // A zero or negative interval would make the timer due forever; one nanosecond is the
        // floor.
        interval = std::max<Nanoseconds>(interval, 1);
        std::shared_ptr<Timer> timer =
            std::make_shared<TimerWith<std::decay_t<Handler>>>(interval, std::move(handler));
        std::weak_ptr<Timer> handle = timer;
        adopt(std::move(timer));
        return handle;
    }

    // The earliest instant at which a valid timer is due, if any and if not suspended.
    // Inline, since a front end asks before every step and an optional returned from a call
    // goes through memory.
    std::optional<Nanoseconds> nextDeadline() const {
        if (suspended_) return std::nullopt;
        const Nanoseconds next = earliestDeadline();
        if (next == kNever) return std::nullopt;
        return next;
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

    void suspend() {
        suspended_ = true;
        ++changes_;
    }
    // Resumes at the clock's current time, dropping whatever fell due while suspended.
    void resume();
    bool isSuspended() const { return suspended_; }

    // Every firing since the loop was made, for the front ends' statistics.
    std::uint64_t firingCount() const { return firingCount_; }

  private:
    friend class Timer;

    // A row of the loop's table, in scheduling order, which is the order of firings at one
    // instant. A stopped timer's deadline is kNever, so the scans need no test of validity.
    struct Row {
        Nanoseconds deadline;
        Timer* timer;
    };
    static constexpr Nanoseconds kNever = std::numeric_limits<Nanoseconds>::max();
    // next_ when it has to be found again: no clock reads earlier, so a firing call scans.
    static constexpr Nanoseconds kUnknown = std::numeric_limits<Nanoseconds>::min();

    void adopt(std::shared_ptr<Timer> timer);
    // Called by Timer::invalidate().
    void stop(Timer& timer);
    Nanoseconds deadlineOf(const Timer& timer) const { return rows_[timer.row_].deadline; }

    // The earliest deadline of a valid timer, kNever if none.
    Nanoseconds earliestDeadline() const { return next_ != kUnknown ? next_ : findEarliest(); }
    Nanoseconds findEarliest() const;
    // Fires, in scheduling order, every timer whose deadline is `due`, moving each on its grid
    // past `now`, and finds the earliest deadline after them in the same pass. Returns it, or
    // kUnknown if a handler changed the table.
    Nanoseconds fireDueAt(Nanoseconds due, Nanoseconds now);
    // Ends a firing call: the outermost lets go of the timers invalidated meanwhile.
    void endFiring();
    void dropInvalidTimers();

    const Clock& clock_;
    std::vector<Row> rows_;
    // The timers themselves, row for row: the loop's share in each, kept apart so that the
    // table the scans read holds nothing but deadlines and the timers to call.
    std::vector<std::shared_ptr<Timer>> owned_;
    bool suspended_ = false;
    bool hasInvalid_ = false;  // a stopped timer may still be in rows_
    // The earliest deadline in rows_, or kUnknown.
    mutable Nanoseconds next_ = kNever;
    // Counts what a handler may do to the table under a firing pass: scheduling, stopping,
    // moving deadlines, suspending, firing re-entrantly. A pass that sees it move scans afresh.
    std::uint64_t changes_ = 0;
    int firingDepth_ = 0;  // firing calls in progress (a handler may call runDue() too)
    std::uint64_t firingCount_ = 0;
};

}  // namespace pomelo::platform
