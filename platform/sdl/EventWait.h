#pragma once

// The desktop loop's one wait: until the next deadline, the next window event, a quit signal or
// a wake-up from another thread (art that arrived), whichever comes first, and no longer. On
// X11 it polls the display connection, the quit signals' descriptor and the wake-up descriptor
// itself, to the nanosecond, and asks SDL to read events only when the connection has some: a
// wake for a tick or a frame costs no trip through SDL's event pump.
//
// Falls back to SDL_WaitEventTimeout, capped at kLongestBlindWait so that a signal or a wake-up
// is seen soon, where the connection cannot be polled (Wayland and other video drivers) or
// where SDL must poll devices itself (while a gamepad is open). While the gamepad subsystem
// runs with no pad open, the wait sleeps on the kernel's word that an input device came or
// went (DeviceWatch.h) as well, and runs SDL's pump then and for a little while after, so that
// a pad plugged in is found (nextPadCheck in LoopTiming.h); an idle window does not wake. Where
// devices cannot be watched, the pump runs every kPadCheckInterval instead.

#include <SDL.h>

#include <optional>

#include "platform/Time.h"
#include "platform/sdl/DeviceWatch.h"

struct _XDisplay;

namespace pomelo::platform::sdl {

class EventWait {
  public:
    static constexpr Nanoseconds kLongestBlindWait = milliseconds(50);

    // `wakeFd` (not owned; -1 for none) ends a wait once it is readable; its owner drains it.
    explicit EventWait(SDL_Window* window, int wakeFd = -1);

    // Waits until `deadline` (none: for as long as it takes) on `now`'s clock. Returns whether
    // `event` holds an event; false when the deadline came, a quit signal landed, the wake-up
    // descriptor is readable, or `input` (a descriptor, -1 for none: a script's stream) became
    // readable. Where the connection cannot be polled, `input` is for the caller to look at
    // after each wait of at most kLongestBlindWait.
    bool wait(SDL_Event& event, std::optional<Nanoseconds> deadline, Nanoseconds now,
              int input = -1);

  private:
    bool waitThroughSdl(SDL_Event& event, std::optional<Nanoseconds> deadline, Nanoseconds now);
    bool pumpAndTake(SDL_Event& event, Nanoseconds now);

    _XDisplay* display_ = nullptr;
    int connection_ = -1;
    int wakeFd_ = -1;
    Nanoseconds lastPump_ = 0;
    DeviceWatch devices_;
    bool devicesChanged_ = false;  // since the last wait began
    std::optional<Nanoseconds> deviceChangedAt_;
};

}  // namespace pomelo::platform::sdl
