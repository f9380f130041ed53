/*
 * Plain arithmetic on times the caller passes in: how long to sleep, when the next frame is due,
 * when to look for pads again.
 */
#include "platform/sdl/LoopTiming.h"

#include <limits>

namespace pomelo::platform::sdl {

int waitMilliseconds(std::optional<Nanoseconds> deadline, Nanoseconds now) {
    if (!deadline) return -1;
    if (*deadline <= now) return 0;
    constexpr Nanoseconds kMillisecond = milliseconds(1);
    // Rounded up, so that the wait does not end short of the deadline: 1.2 ms left gives 2.
    const Nanoseconds rounded = (*deadline - now + kMillisecond - 1) / kMillisecond;
    constexpr Nanoseconds kLongest = std::numeric_limits<int>::max();
    return static_cast<int>(rounded < kLongest ? rounded : kLongest);
}

std::optional<Nanoseconds> FramePacer::nextFrame() const {
    if (!pending_) return std::nullopt;
    return nextSlot_;
}

void FramePacer::didFrame(Nanoseconds now) {
    pending_ = false;
    // Stepping from the slot, not from `now`, keeps lateness from adding up: with interval 16 and
    // slot 100, a frame at 105 gives 116. One at 120 has missed a whole interval and starts afresh
    // at 136.
    nextSlot_ = now - nextSlot_ < interval_ ? nextSlot_ + interval_ : now + interval_;
}

Nanoseconds frameIntervalForRefreshRate(int hertz) {
    constexpr int kUnknownRate = 60;
    const int rate = hertz > 0 ? hertz : kUnknownRate;
    // Half the rate is added to round to nearest: 60 Hz gives 16666667 ns.
    return (kNanosecondsPerSecond + rate / 2) / rate;
}

std::optional<Nanoseconds> nextPadCheck(bool watchingDevices, Nanoseconds lastPump,
                                        std::optional<Nanoseconds> deviceChangedAt) {
    const Nanoseconds next = lastPump + kPadCheckInterval;
    if (!watchingDevices) return next;
    if (deviceChangedAt && next <= *deviceChangedAt + kPadSettleTime) return next;
    return std::nullopt;
}

}  // namespace pomelo::platform::sdl
