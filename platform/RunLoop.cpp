#include "platform/RunLoop.h"

namespace pomelo::platform {

namespace {

// The first point of the timer's grid at or after `instant`.
Nanoseconds firstGridPointFrom(Nanoseconds deadline, Nanoseconds interval, Nanoseconds instant) {
    if (deadline >= instant) return deadline;
    const Nanoseconds behind = instant - deadline;
    return deadline + (behind + interval - 1) / interval * interval;
}

}  // namespace

Nanoseconds RunLoop::gridPointAfter(Nanoseconds deadline, Nanoseconds interval, Nanoseconds now) {
    return firstGridPointFrom(deadline, interval, now + 1);
}

RunLoop::~RunLoop() {
    // A caller may still hold a timer it locked; it must not reach back into a loop that is gone.
    for (const Row& row : rows_) {
        if (!row.timer) continue;
        row.timer->stoppedAt_ = row.deadline;
    }
    for (const std::shared_ptr<Timer>& timer : owned_) timer->loop_ = nullptr;
}

void RunLoop::adopt(std::shared_ptr<Timer> timer) {
    const Nanoseconds deadline = clock_.now() + timer->interval_;
    timer->loop_ = this;
    // The newest timer loses every tie, so its place is after every row due no later than it:
    // the walk from the back stops at the first such row.
    std::size_t at = rows_.size() - 1;
    while (at > 0 && rows_[at - 1].deadline > deadline) --at;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                 Row{deadline, schedulings_++, timer.get()});
    renumberFrom(at);
    owned_.push_back(std::move(timer));
}

void RunLoop::stop(Timer& timer) {
    const std::size_t at = timer.row_;
    timer.stoppedAt_ = rows_[at].deadline;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
    renumberFrom(at);
    hasInvalid_ = true;
}

void RunLoop::dropMissedBefore(Nanoseconds instant) {
    for (std::size_t i = 0; i + 1 < rows_.size(); ++i) {
        Row& row = rows_[i];
        row.deadline = firstGridPointFrom(row.deadline, row.timer->interval_, instant);
    }
    sortRows();
}

void RunLoop::sortRows() {
    // Timers that fell behind by different numbers of intervals may pass each other. The table
    // is a few rows, nearly in order: an insertion sort, which is also a few bytes of code.
    for (std::size_t i = 1; i + 1 < rows_.size(); ++i) {
        const Row row = rows_[i];
        std::size_t at = i;
        for (; at > 0 && firesBefore(row, rows_[at - 1]); --at) rows_[at] = rows_[at - 1];
        rows_[at] = row;
    }
    renumberFrom(0);
}

void RunLoop::renumberFrom(std::size_t at) {
    // The last row, due never, belongs to no timer.
    for (std::size_t i = at; i + 1 < rows_.size(); ++i) rows_[i].timer->row_ = i;
}

void RunLoop::dropInvalidTimers() {
    hasInvalid_ = false;
    // The last share in a stopped timer goes here, and with it the handler's captures.
    std::erase_if(owned_, [](const std::shared_ptr<Timer>& timer) {
        if (timer->valid_) return false;
        timer->loop_ = nullptr;
        return true;
    });
}

void RunLoop::resume() {
    if (!suspended_) return;
    suspended_ = false;
    // Due exactly now still counts as on time; only what fell due before is dropped.
    dropMissedBefore(clock_.now());
}

}  // namespace pomelo::platform
