#include "platform/RunLoop.h"

namespace pomelo::platform {

namespace {

// The first point of the timer's grid at or after `instant`.
Nanoseconds firstGridPointFrom(Nanoseconds deadline, Nanoseconds interval, Nanoseconds instant) {
    if (deadline >= instant) return deadline;
    const Nanoseconds behind = instant - deadline;
    return deadline + (behind + interval - 1) / interval * interval;
}

// Where a timer that fell behind goes after a firing at `now`: its first grid point after now.
// Out of line, since a timer on time never needs it.
[[gnu::noinline, gnu::cold]] Nanoseconds gridPointAfter(Nanoseconds deadline, Nanoseconds interval,
                                                        Nanoseconds now) {
    return firstGridPointFrom(deadline, interval, now + 1);
}

// Where a timer due at `deadline` and fired at `now` goes next: one interval on, or, if it is
// further behind, its first grid point after now.
Nanoseconds deadlineAfterFiring(Nanoseconds deadline, Nanoseconds interval, Nanoseconds now) {
    const Nanoseconds next = deadline + interval;
    return next > now ? next : gridPointAfter(deadline, interval, now);
}

}  // namespace

RunLoop::~RunLoop() {
    // A caller may still hold a timer it locked; it must not reach back into a loop that is gone.
    for (const Row& row : rows_) {
        row.timer->stoppedAt_ = row.deadline;
        row.timer->loop_ = nullptr;
    }
}

void RunLoop::adopt(std::shared_ptr<Timer> timer) {
    const Nanoseconds deadline = clock_.now() + timer->interval_;
    timer->loop_ = this;
    timer->row_ = rows_.size();
    rows_.push_back({deadline, timer.get()});
    owned_.push_back(std::move(timer));
    // A later row loses a tie, so the earliest deadline is all that can change.
    if (next_ != kUnknown && deadline < next_) next_ = deadline;
    ++changes_;
}

void RunLoop::stop(Timer& timer) {
    Row& row = rows_[timer.row_];
    timer.stoppedAt_ = row.deadline;
    if (row.deadline == next_) next_ = kUnknown;
    row.deadline = kNever;
    hasInvalid_ = true;
    ++changes_;
}

Nanoseconds RunLoop::findEarliest() const {
    Nanoseconds earliest = kNever;
    for (const Row& row : rows_) earliest = std::min(earliest, row.deadline);
    next_ = earliest;
    return earliest;
}

// Inlined into both firing calls: a call of its own cost as much as the pass.
[[gnu::always_inline]] inline Nanoseconds RunLoop::fireDueAt(Nanoseconds due, Nanoseconds now) {
    const std::uint64_t changes = changes_;
    Nanoseconds next = kNever;
    // The table moves only when a handler schedules, and then the pass ends at once, so the row
    // pointer holds for as long as it is used.
    for (Row* row = rows_.data(); row != rows_.data() + rows_.size(); ++row) {
        Nanoseconds deadline = row->deadline;
        if (deadline == due) {
            // The deadline moves before the handler runs, so a handler that reads the timer sees
            // its next firing, and one that invalidates it simply leaves it stopped. owned_
            // keeps the timer alive through its own handler: only the outermost firing call
            // lets go of stopped timers.
            Timer& timer = *row->timer;
            deadline = deadlineAfterFiring(due, timer.interval_, now);
            row->deadline = deadline;
            ++firingCount_;
            // A handler asking for the next deadline finds it afresh: this firing has just
            // moved a deadline.
            next_ = kUnknown;
            timer.invoke_(timer);
            // Whatever the handler did to the table, the earliest deadline found so far may no
            // longer hold: the caller scans again. Otherwise the row is as it was left.
            if (changes_ != changes) return kUnknown;
        }
        next = std::min(next, deadline);
    }
    next_ = next;
    return next;
}

void RunLoop::endFiring() {
    // A nested call moved deadlines under the pass that called its handler.
    if (--firingDepth_ > 0) {
        ++changes_;
    } else if (hasInvalid_) {
        dropInvalidTimers();
    }
}

int RunLoop::runDue() {
    if (suspended_) return 0;
    const Nanoseconds now = clock_.now();
    // Nothing is due before the earliest deadline; an unknown one reads as due.
    if (now < next_) return 0;
    const std::uint64_t firedBefore = firingCount_;
    ++firingDepth_;
    // Timers scheduled by a handler are due one interval from now at the earliest, and a fired
    // timer's next deadline lies after now, so this loop ends. Each pass fires one instant's
    // timers and finds the next deadline, unless a handler changed the table.
    Nanoseconds due = earliestDeadline();
    while (due <= now) {
        due = fireDueAt(due, now);
        if (due == kUnknown) {
            if (suspended_) break;
            due = findEarliest();
        }
    }
    endFiring();
    return static_cast<int>(firingCount_ - firedBefore);
}

int RunLoop::runUntil(ManualClock& clock, Nanoseconds until) {
    const std::uint64_t firedBefore = firingCount_;
    ++firingDepth_;
    // Stopped timers wait at kNever; they are never due, however far the clock goes.
    const Nanoseconds last = std::min(until, kNever - 1);
    // Firings at one instant all read the instant the first of them set, as one runDue() at
    // that instant would.
    Nanoseconds now = clock.now();
    Nanoseconds due = suspended_ ? kNever : earliestDeadline();
    while (due <= last) {
        if (due > now) {
            clock.setNow(due);
            now = clock.now();
        }
        due = fireDueAt(due, now);
        if (due == kUnknown) {
            if (suspended_) break;
            due = findEarliest();
        }
    }
    endFiring();
    clock.setNow(until);
    return static_cast<int>(firingCount_ - firedBefore);
}

void RunLoop::dropMissedBefore(Nanoseconds instant) {
    for (Row& row : rows_) {
        row.deadline = firstGridPointFrom(row.deadline, row.timer->interval_, instant);
    }
    next_ = kUnknown;
    ++changes_;
}

void RunLoop::dropInvalidTimers() {
    hasInvalid_ = false;
    std::size_t kept = 0;
    // The rows keep their order, so every timer keeps its place among equal deadlines.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Timer& timer = *rows_[i].timer;
        if (!timer.valid_) {
            timer.loop_ = nullptr;
            continue;
        }
        timer.row_ = kept;
        if (kept != i) {
            rows_[kept] = rows_[i];
            owned_[kept] = std::move(owned_[i]);
        }
        ++kept;
    }
    rows_.resize(kept);
    // The last share in a stopped timer goes here, and with it the handler's captures.
    owned_.resize(kept);
}

void RunLoop::resume() {
    if (!suspended_) return;
    suspended_ = false;
    // Due exactly now still counts as on time; only what fell due before is dropped.
    dropMissedBefore(clock_.now());
}

}  // namespace pomelo::platform
