#pragma once

// The contract between the platform and a front end: what a front end must provide, and the one
// function it calls to run the application. The desktop window (platform/sdl/), the browser
// (platform/web/) and the headless mode (platform/headless/) each implement it.
//
// A front end provides:
// - A clock: now(), monotonic, in nanoseconds since launch. The application never reads it
//   itself; the front end passes it to Session::step.
// - The tilt source: the TiltSource the shared accelerometer samples when an update is due
//   (keys, a gamepad, a phone's sensor, a recording). Null means the script's tilt steers alone.
// - Taps in screen points: Session::tap() with a point in the 320 x 480 window, however large
//   the picture is drawn.
// - Presenting a draw list: present() shows one picture of the view tree, back to front. It is
//   called by Session::presentIfChanged only when the picture differs from the last one.
// - Suspend and resume: Session::suspend() when the application goes to the background (a
//   minimised window, a hidden tab), Session::resume() when it comes back; nothing missed in
//   between is replayed.
//
// And it calls Session::step(now) whenever something may be due (at Session::nextDeadline(), or
// once per display frame), then presentIfChanged() when it wants a frame. step() walks the game's
// clock through every deadline up to `now`, so each timer firing sees its own deadline and a
// slow frame loses no tick; a gap longer than Session::kLongestStep is dropped, not replayed.

#include "platform/DrawList.h"
#include "platform/Time.h"

namespace pomelo::platform {

class TiltSource;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    virtual Nanoseconds now() const = 0;
    virtual TiltSource* tiltSource() = 0;
    virtual void present(const DrawList& list) = 0;
};

}  // namespace pomelo::platform
