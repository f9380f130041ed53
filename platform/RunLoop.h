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
    // callable taking nothing, or the instant of its firing (a Nanoseconds), kept by value in
    // the timer.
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
    // Inline, with runUntil(), since a front end calls one of them every step: out of line, the
    // call and its saved registers cost a sixth of a tick's own game work.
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
    friend class Timer;

    // A row of the loop's table. The table is kept in firing order: by deadline, and among
    // equal deadlines by scheduling order, so the next timer to fire is always the front row
    // and no firing has to scan. It holds only valid timers, and ends in a row due never, so
    // that neither the front nor a row moving back past the others needs a test of the size.
    struct Row {
        Nanoseconds deadline;
        std::uint64_t order;  // when the timer was scheduled, in schedulings
        Timer* timer;
    };
    static constexpr Nanoseconds kNever = std::numeric_limits<Nanoseconds>::max();

    static bool firesBefore(const Row& a, const Row& b) {
        return a.deadline < b.deadline || (a.deadline == b.deadline && a.order < b.order);
    }

    void adopt(std::shared_ptr<Timer> timer);
    // Called by Timer::invalidate().
    void stop(Timer& timer);
    Nanoseconds deadlineOf(const Timer& timer) const { return rows_[timer.row_].deadline; }
    Nanoseconds earliestDeadline() const { return rows_.front().deadline; }

    // Fires every timer due up to `last` in firing order, each moving on its grid past the now
    // it fires at before its handler runs. `moveTo` is told each firing's deadline and gives
    // that now. Returns the firings.
    template <typename MoveTo>
    int fireThrough(Nanoseconds last, MoveTo moveTo);
    // The row at `at` takes a later deadline and moves back to its place.
    void moveBack(std::size_t at, Nanoseconds deadline);
    void sortRows();
    // Tells the timers from row `at` on which row is theirs.
    void renumberFrom(std::size_t at);
    // Where a timer due at `deadline` and fired at `now` goes next: one interval on, or, if it is
    // further behind, its first grid point after now.
    static Nanoseconds deadlineAfterFiring(Nanoseconds deadline, Nanoseconds interval,
                                           Nanoseconds now) {
        const Nanoseconds next = deadline + interval;
        return next > now ? next : gridPointAfter(deadline, interval, now);
    }
    // Out of line, since a timer on time never needs it.
    [[gnu::cold]] static Nanoseconds gridPointAfter(Nanoseconds deadline, Nanoseconds interval,
                                                    Nanoseconds now);
    // The outermost firing call lets go of the timers invalidated meanwhile.
    void dropInvalidTimers();

    const Clock& clock_;
    std::vector<Row> rows_{Row{kNever, std::numeric_limits<std::uint64_t>::max(), nullptr}};
    // The loop's share in each timer, in scheduling order. A stopped timer leaves the table at
    // once but stays here until no firing is in progress, so that a handler that stops its own
    // timer keeps running on a live object.
    std::vector<std::shared_ptr<Timer>> owned_;
    std::uint64_t schedulings_ = 0;
    bool suspended_ = false;
    bool hasInvalid_ = false;  // owned_ may hold a stopped timer
    int firingDepth_ = 0;      // firing calls in progress (a handler may call runDue() too)
    std::uint64_t firingCount_ = 0;
};

inline void RunLoop::moveBack(std::size_t at, Nanoseconds deadline) {
    // Field by field: a row copied whole right after one of its fields was written would wait
    // for that write to land.
    Row* const rows = rows_.data();
    const Row moving{deadline, rows[at].order, rows[at].timer};
    // Most often the row keeps its place and only its deadline changes.
    if (!firesBefore(rows[at + 1], moving)) {
        rows[at].deadline = deadline;
        return;
    }
    std::size_t to = at;
    // The row after it fires first, as just found. The last row is due never, so the walk
    // stops before the end.
    do {
        rows[to].deadline = rows[to + 1].deadline;
        rows[to].order = rows[to + 1].order;
        rows[to].timer = rows[to + 1].timer;
        rows[to].timer->row_ = to;
        ++to;
    } while (firesBefore(rows[to + 1], moving));
    rows[to].deadline = moving.deadline;
    rows[to].order = moving.order;
    rows[to].timer = moving.timer;
    moving.timer->row_ = to;
}

template <typename MoveTo>
[[gnu::always_inline]] inline int RunLoop::fireThrough(Nanoseconds last, MoveTo moveTo) {
    int fired = 0;
    ++firingDepth_;
    // Each turn reads the front afresh, so whatever a handler does to the table (schedule,
    // stop, drop missed firings, fire re-entrantly) the next firing is the right one. Timers
    // scheduled by a handler are due one interval from now at the earliest, and a fired
    // timer's next deadline lies after now, so this loop ends.
    while (true) {
        Row& front = rows_.front();
        const Nanoseconds due = front.deadline;
        if (due > last) break;
        const Nanoseconds now = moveTo(due);
        Timer& timer = *front.timer;
        // The deadline moves before the handler runs, so a handler that reads the timer sees
        // its next firing, and one that invalidates it simply leaves it stopped.
        moveBack(0, deadlineAfterFiring(due, timer.interval_, now));
        ++fired;
        ++firingCount_;
        timer.invoke_(timer, now);
        if (suspended_) [[unlikely]]
            break;
    }
    if (--firingDepth_ == 0 && hasInvalid_) [[unlikely]]
        dropInvalidTimers();
    return fired;
}

[[gnu::always_inline]] inline int RunLoop::runDue() {
    if (suspended_) return 0;
    const Nanoseconds now = clock_.now();
    return fireThrough(now, [now](Nanoseconds) { return now; });
}

inline int RunLoop::runUntil(ManualClock& clock, Nanoseconds until) {
    int fired = 0;
    if (!suspended_) {
        // The row due never is never due, however far the clock goes. Firings at one instant
        // all read the instant the first of them set, as one runDue() at that instant would.
        fired = fireThrough(std::min(until, kNever - 1), [&clock](Nanoseconds due) {
            clock.setNow(due);
            return clock.now();
        });
    }
    clock.setNow(until);
    return fired;
}

}  // namespace pomelo::platform
