#include "platform/sdl/EventWait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <ctime>

#include "platform/sdl/LoopTiming.h"
#include "platform/sdl/QuitSignals.h"

namespace pomelo::platform::sdl {

EventWait::EventWait(SDL_Window* window, int wakeFd) : wakeFd_(wakeFd) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        connection_ = ConnectionNumber(display_);
    }
}

bool EventWait::wait(SDL_Event& event, std::optional<Nanoseconds> deadline, Nanoseconds now,
                     int input) {
    if (quitRequested()) return false;
    // Open pads are read in SDL's pump, which its own wait runs every millisecond.
    const bool padsListened = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
    if (!display_ || (padsListened && SDL_NumJoysticks() > 0))
        return waitThroughSdl(event, deadline, now);
    // With none open, a pad plugged in shows in the pump too, once SDL has heard of it.
    if (devicesChanged_) {
        devicesChanged_ = false;
        deviceChangedAt_ = now;
    }
    if (padsListened) {
        const std::optional<Nanoseconds> check =
            nextPadCheck(devices_.isWatching(), lastPump_, deviceChangedAt_);
        if (check && *check <= now) return pumpAndTake(event, now);
        if (check && (!deadline || *check < *deadline)) deadline = check;
    }
    // Events SDL has queued already (a call on this thread made them), or that were read off
    // the connection while presenting, would not make the connection readable. Those that XCB
    // read while waiting for a reply sit in its own queue, which Xlib counts only once asked
    // to read: XPending flushes, moves them over and reads what has come, without blocking.
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return true;
    if (XPending(display_) == 0) {
        // poll passes over a negative descriptor: no wake-up or no input, no wait for it.
        pollfd fds[5] = {{connection_, POLLIN, 0},
                         {quitSignalFd(), POLLIN, 0},
                         {wakeFd_, POLLIN, 0},
                         {input, POLLIN, 0},
                         {padsListened ? devices_.fd() : -1, POLLIN, 0}};
        timespec timeout{};
        timespec* limit = nullptr;
        if (deadline) {
            const Nanoseconds left = std::max<Nanoseconds>(*deadline - now, 0);
            timeout.tv_sec = static_cast<time_t>(left / kNanosecondsPerSecond);
            timeout.tv_nsec = static_cast<long>(left % kNanosecondsPerSecond);
            limit = &timeout;
        }
        const int ready = ppoll(fds, 5, limit, nullptr);
        if (ready <= 0) return false;  // the deadline, or a signal that interrupted the poll
        // The quit descriptor stays readable once a signal landed, so that every wait sees it.
        if (fds[1].revents != 0 || fds[2].revents != 0 || fds[3].revents != 0) return false;
        const bool devicesMoved = fds[4].revents != 0 && devices_.takeChanges();
        if (devicesMoved) devicesChanged_ = true;
        // Nothing for SDL: a node made elsewhere in /dev.
        if (fds[0].revents == 0 && !devicesMoved) return false;
    }
    return pumpAndTake(event, now);
}

bool EventWait::pumpAndTake(SDL_Event& event, Nanoseconds now) {
    SDL_PumpEvents();
    lastPump_ = now;
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool EventWait::waitThroughSdl(SDL_Event& event, std::optional<Nanoseconds> deadline,
                               Nanoseconds now) {
    const Nanoseconds cap = now + kLongestBlindWait;
    const Nanoseconds until = deadline ? std::min(*deadline, cap) : cap;
    return SDL_WaitEventTimeout(&event, waitMilliseconds(until, now)) != 0;
}

}  // namespace pomelo::platform::sdl
