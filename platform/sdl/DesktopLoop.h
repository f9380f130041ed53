#pragma once

// The desktop's main loop, on one thread:
//
//     input:  SDL events (window, keys, mouse, touch, gamepads)
//     state:  the session (timers, script), the tilt in use, whether a frame is wanted
//     output: frames presented, taps sent to the session
//
// Each turn waits, without spinning, for the earlier of the session's next deadline and the
// next frame (only when something may have changed the picture), or a window event, or a quit
// signal (see EventWait.h: the wait is the only place the loop sleeps, and it reads window
// events only when there are some), then steps the session to the
// monotonic clock's now: timers fire on their own deadlines, never once per frame, so the
// game's 100 ticks and 40 accelerometer updates a second do not depend on the display's refresh
// rate. A frame presents the picture only when it differs from the one on screen (or the window
// needs repainting): a still menu costs nothing.
//
// With --autoplay the bot plays until the person at the window does anything: a tap, a tilt key,
// the stick or a tilt of the gamepad takes over for good.
//
// Minimising or hiding the window suspends the session, as a phone suspends an app sent to the
// background; showing it again resumes without replaying the missed ticks.
//
// Keys beyond tilting: F11 toggles fullscreen, Ctrl+Q quits. Closing the window, or SIGINT or
// SIGTERM, quits with status 0; a script that fails while playing quits with status 2, a log
// that cannot be written with status 1.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/FrontEnd.h"
#include "platform/launch/Session.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/LoopTiming.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {

class DesktopLoop final : public FrontEnd {
  public:
    struct Parts {
        SdlWindow& window;
        SdlRenderer& renderer;
        TiltInput& tilt;
        Gamepads& gamepads;
        FileLineSink* log = nullptr;  // null without --log
        // Writes "pomelo-stats" lines on stderr (first frame, then counts and the slowest frame
        // since the first once a second), for the benchmarks.
        bool reportStats = false;
        // Runs once the first frame is on screen: what the window needs but the first frame
        // should not wait for (its icon).
        std::function<void()> afterFirstFrame;
    };

    // Launches the application: its clock starts here.
    DesktopLoop(Parts parts, MainInterfaceLoader loader, SessionSettings settings);

    // Runs until the player quits; returns the process's exit status.
    int run();

    Nanoseconds now() const override { return clock_.now(); }
    TiltSource* tiltSource() override { return &parts_.tilt; }
    void present(const DrawList& list) override;

  private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void tap(Point point);
    void setInBackground(bool background);
    void repaint();
    void checkScriptAndLog();
    void updateGamepads();
    void drawIfDue(Nanoseconds now);
    void reportStats(Nanoseconds now);

    Parts parts_;
    MonotonicClock clock_;
    Session session_;
    FramePacer pacer_;
    EventWait wait_;
    bool quit_ = false;
    int status_ = 0;

    std::int64_t frames_ = 0;
    Nanoseconds slowestFrame_ = 0;  // drawing and presenting, after the first frame
    Nanoseconds nextStatsAt_ = 0;
};

}  // namespace pomelo::platform::sdl
