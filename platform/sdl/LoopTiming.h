#pragma once

// The desktop loop's sense of time: how long to wait for the next deadline, and when the next
// frame may be drawn. Needs no SDL.

#include <optional>

#include "platform/Time.h"

namespace pomelo::platform::sdl {

// The wait, in whole milliseconds, that ends at `deadline` or just after it, never before: a
// wait that woke early would find nothing due and spin. -1 (wait for an event) when there is no
// deadline, 0 when it has passed.
int waitMilliseconds(std::optional<Nanoseconds> deadline, Nanoseconds now);

// Frames at the display's rate, only when something may have changed the picture.
//
// - Nothing asks for a frame until invalidate() is called: an unchanging screen costs nothing.
// - While the picture keeps changing, frames stay on a grid of the frame interval, however late
//   the loop wakes for each one.
// - After a pause longer than one interval the next frame is due at once.
class FramePacer {
  public:
    explicit FramePacer(Nanoseconds interval) : interval_(interval) {}

    void setInterval(Nanoseconds interval) { interval_ = interval; }
    Nanoseconds interval() const { return interval_; }

    // Something may have changed the picture.
    void invalidate() { pending_ = true; }
    bool isPending() const { return pending_; }

    // When the next frame is due, if one is wanted; a time in the past means now.
    std::optional<Nanoseconds> nextFrame() const;
    bool isDue(Nanoseconds now) const { return pending_ && now >= nextSlot_; }
    // A frame was drawn (or found unchanged) at `now`.
    void didFrame(Nanoseconds now);

  private:
    Nanoseconds interval_;
    Nanoseconds nextSlot_ = 0;
    bool pending_ = false;
};

// The frame interval for a display refresh rate in Hz; 60 Hz when the rate is unknown (0).
Nanoseconds frameIntervalForRefreshRate(int hertz);

// How often SDL's pump runs to find a gamepad plugged in, while the pad subsystem runs with no
// pad open and SDL may be about to learn of one; and for how long after a device came or went.
inline constexpr Nanoseconds kPadCheckInterval = milliseconds(250);
inline constexpr Nanoseconds kPadSettleTime = milliseconds(2000);

// When the loop's wait next runs SDL's pump for a pad plugged in, the last pump having run at
// `lastPump`. Without a watch on the input devices, every kPadCheckInterval. With one, only
// while SDL may not have seen a change the watch saw at `deviceChangedAt` (udev sets a device
// up after its node appears): every kPadCheckInterval until kPadSettleTime after it; otherwise
// never, and an idle window does not wake at all.
std::optional<Nanoseconds> nextPadCheck(bool watchingDevices, Nanoseconds lastPump,
                                        std::optional<Nanoseconds> deviceChangedAt);

}  // namespace pomelo::platform::sdl
