#pragma once

// The contract between the platform and a front end. The desktop window (platform/sdl/,
// DesktopFrontEnd), the browser (platform/web/, BrowserFrontEnd) and the headless mode
// (platform/headless/, HeadlessFrontEnd) each implement it. A front end only turns its device's
// events into the calls below and draws what it is given: every rule of the game, and every rule
// of how a player's input is taken (what a press presses, what steers, what "playing" is), lives
// behind the Session.
//
// PROVIDES (the two functions of this class):
//   now()          a monotonic clock in nanoseconds since launch. The application never reads
//                  it; the front end passes it to Session::step.
//   present(list)  shows one picture of the view tree, back to front, in 320 x 480 points
//                  however large it is drawn. Called by Session::presentIfChanged only when the
//                  picture differs from the last one, or after Session::repaint.
//
// CALLS (on its Session):
//   step(now)                whenever something may be due: at nextDeadline(), or once a frame.
//                            It walks the game's clock through every deadline up to `now`, so each
//                            timer sees its own deadline and a slow frame loses no tick; a gap
//                            longer than SessionSettings::kLongestStep is dropped, not replayed.
//   presentIfChanged()       when it wants a frame; repaint() first after a resize or an expose.
//   pointerDown/Moved/Up/Cancelled(pointer, point)
//                            fingers and the mouse in window points, each with its own number;
//                            tap(point) where only whole taps are known.
//   keyDown, keyUp, padButtonDown
//                            keys and gamepad buttons, named as KeyBindings.h names them; the
//                            session acts on them by one table and hands back what is the front
//                            end's own (fullscreen, quit).
//   tilt()                   the continuous steering inputs it has: sticks, motion sensors.
//   suspend(), resume(now)   the application went to the background and came back.
//   pause()                  the player may not be looking (the window lost the focus): a game
//                            being played waits behind the pause sign, drawn in the picture.
//   status()                 whether a game is being played or paused, the script's error,
//                            figures.
//
// LACKS, front end by front end (each header says more):
//   desktop window   a phone's motion sensor (a gamepad's stands in), a wake lock.
//   browser          gamepads, recorded tilt files, a fullscreen key (the browser's own).
//   headless         a picture (present() draws nothing), pointers and keys (the script's press
//                    commands press buttons by their action), suspension, the real clock.

#include "platform/DrawList.h"
#include "platform/Time.h"

namespace pomelo::platform {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    virtual Nanoseconds now() const = 0;
    virtual void present(const DrawList& list) = 0;
};

}  // namespace pomelo::platform
