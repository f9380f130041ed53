#include "platform/RunLoop.h"

#include <algorithm>

namespace pomelo::platform {

namespace {

// The first point of the timer's grid at or after `instant`.
Nanoseconds firstGridPointFrom(Nanoseconds deadline, Nanoseconds interval, Nanoseconds instant) {
    if (deadline >= instant) return deadline;
    const Nanoseconds behind = instant - deadline;
    return deadline + (behind + interval - 1) / interval * interval;
}

}  // namespace

std::weak_ptr<Timer> RunLoop::scheduleRepeating(Nanoseconds interval, Timer::Handler handler) {
    // A zero or negative interval would make the timer due forever; one nanosecond is the floor.
    interval = std::max<Nanoseconds>(interval, 1);
    std::shared_ptr<Timer> timer(new Timer(interval, clock_.now() + interval, std::move(handler)));
    timers_.push_back(timer);
    nextKnown_ = false;
    return timer;
}

void RunLoop::findNext() const {
    next_ = nullptr;
    for (const auto& timer : timers_) {
        if (timer->valid_ && (!next_ || timer->deadline_ < next_->deadline_)) next_ = timer.get();
    }
    nextKnown_ = true;
}

Timer* RunLoop::findEarliest() {
    Timer* earliest = nullptr;
    for (const auto& timer : timers_) {
        Timer* t = timer.get();
        if (!t->valid_) {
            hasInvalid_ = true;
            continue;
        }
        // Timers are kept in scheduling order, so the first of equal deadlines wins.
        if (!earliest || t->deadline_ < earliest->deadline_) earliest = t;
    }
    next_ = earliest;
    nextKnown_ = true;
    return earliest;
}

void RunLoop::fire(Timer& timer, Nanoseconds now) {
    // The deadline moves before the handler runs, so a handler that reads the timer sees its
    // next firing, and one that invalidates it simply leaves it invalid.
    const Nanoseconds next = timer.deadline_ + timer.interval_;
    timer.deadline_ =
        next > now ? next : firstGridPointFrom(timer.deadline_, timer.interval_, now + 1);
    // The handler may schedule, invalidate or drop; the scan after it sees what it did.
    nextKnown_ = false;
    ++firingCount_;
    timer.handler_();
}

int RunLoop::runDue() {
    if (suspended_) return 0;
    // The scan that ended the last firing call left the earliest timer known, so a call with
    // nothing due scans nothing, and a call that fires scans once per firing.
    Timer* timer = earliestTimer();
    const Nanoseconds now = clock_.now();
    if (!timer || timer->deadline_ > now) return 0;
    int fired = 0;
    ++firingDepth_;
    // Timers scheduled by a handler are due one interval from now at the earliest, and a fired
    // timer's next deadline lies after now, so this loop ends. The timer stays alive through
    // its own handler because only the outermost call lets go of invalid timers, after the loop.
    // Each scan finds the next timer to fire and, the last one, the next deadline.
    do {
        fire(*timer, now);
        ++fired;
        if (suspended_) break;
        timer = findEarliest();
    } while (timer && timer->deadline_ <= now);
    if (--firingDepth_ == 0 && hasInvalid_) dropInvalidTimers();
    return fired;
}

int RunLoop::runUntil(ManualClock& clock, Nanoseconds until) {
    int fired = 0;
    ++firingDepth_;
    // One scan per firing: the earliest timer is the next to fire, and once it lies beyond
    // `until` it is the next deadline. Firings at one instant all read the instant the first
    // of them set, as one runDue() at that instant would.
    Nanoseconds now = clock.now();
    if (!suspended_) {
        Timer* timer = earliestTimer();
        while (timer && timer->deadline_ <= until) {
            if (timer->deadline_ > now) {
                clock.setNow(timer->deadline_);
                now = clock.now();
            }
            fire(*timer, now);
            ++fired;
            if (suspended_) break;
            timer = findEarliest();
        }
    }
    if (--firingDepth_ == 0 && hasInvalid_) dropInvalidTimers();
    clock.setNow(until);
    return fired;
}

void RunLoop::dropMissedBefore(Nanoseconds instant) {
    nextKnown_ = false;
    for (const auto& timer : timers_) {
        timer->deadline_ = firstGridPointFrom(timer->deadline_, timer->interval_, instant);
    }
}

void RunLoop::dropInvalidTimers() {
    hasInvalid_ = false;
    // A remembered earliest timer invalidated since the last scan goes too; the next call
    // scans again instead of reading it.
    if (next_ && !next_->valid_) {
        next_ = nullptr;
        nextKnown_ = false;
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->valid_; });
}

void RunLoop::resume() {
    if (!suspended_) return;
    suspended_ = false;
    // Due exactly now still counts as on time; only what fell due before is dropped.
    dropMissedBefore(clock_.now());
}

}  // namespace pomelo::platform
