#pragma once

// The desktop front end: the window's main loop, on one thread.
//
//     input:  SDL events (window, keys, mouse, touch, gamepads)
//     state:  the session (timers, script, the tilt's arbiter), whether a frame is wanted
//     output: frames presented; pointers, keys, sticks and sensors, focus moves and pauses
//             sent to the session
//
// Each turn waits, without spinning, for the earlier of the session's next deadline and the
// next frame (only when something may have changed the picture), or a window event, or a quit
// signal (see EventWait.h: the wait is the only place the loop sleeps, and it reads window
// events only when there are some), then steps the session to the
// monotonic clock's now: timers fire on their own deadlines, never once per frame, so the
// application's timers do not depend on the display's refresh rate. A frame presents the
// picture only when it differs from the one on screen (or the window needs repainting): a still
// menu costs nothing.
//
// With --autoplay the bot plays until the person at the window does anything (the session's
// rule: a tap, a key, the stick or a tilt of the gamepad takes over for good).
//
// Hiding or minimising the window suspends the session, as a phone suspends an app sent to the
// background; showing it again brings a game back paused. Losing the focus (another window in
// front, Alt-Tab) pauses a game being played (the session's rule: menus never pause), behind the
// pause sign; a click, a key or a gamepad button plays on, and does nothing else. Missed ticks
// are never replayed.
//
// Keys are named for the session by SdlKeys.h and act by the one table in KeyBindings.h. Clicks and
// touches press a button when released on it (see Window.h). Closing the window, Ctrl+Q, or SIGINT
// or SIGTERM, quits with status 0; a script that fails while playing, or a replay whose game went
// another way, quits with status 2, a log or a replay that cannot be written with status 1.
// --record keeps every input in a replay, written as it goes and closed as the window quits;
// --replay plays one in real time until the person takes over.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/launch/AppInfo.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/FrontEnd.h"
#include "platform/launch/ScriptStream.h"
#include "platform/launch/Session.h"
#include "platform/sdl/ArtSchedule.h"
#include "platform/sdl/EventWait.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/LoopTiming.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace pomelo::platform::sdl {

class DesktopFrontEnd final : public FrontEnd {
  public:
    struct Parts {
        const AppInfo& app;
        SdlWindow& window;
        SdlRenderer& renderer;
        FileLineSink* log = nullptr;  // null without --log
        // A script that arrives as it is written (a named pipe), taken as it comes; a bad line
        // in it quits with status 2, as a command that fails does.
        ScriptStream* scriptStream = nullptr;
        // Writes "pomelo-stats" lines on stderr (first frame, then counts and the slowest frame
        // since the first once a second), for the benchmarks.
        bool reportStats = false;
        // Runs once the first frame is on screen: what the window needs but the first frame
        // should not wait for (its icon).
        std::function<void()> afterFirstFrame;
        // Where --record writes the replay, and its name for messages; null without it.
        FileLineSink* replay = nullptr;
        std::string replayName;
        // The art each screen wants ready (its own and that of the screens one press away),
        // handed to the renderer once the first frame is on screen and whenever the screen on
        // top changes; null for none.
        const ArtSchedule* artSchedule = nullptr;
    };

    // Launches the application: its clock starts here.
    DesktopFrontEnd(Parts parts, SessionSettings settings);

    // Runs until the player quits; returns the process's exit status.
    int run();

    Nanoseconds now() const override { return clock_.now(); }
    void present(const DrawList& list) override;

  private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key);
    // Does what the session left to the window (fullscreen, quit).
    void carryOut(const Session::KeyOutcome& outcome);
    void pointerDown(PointerId pointer, Point point);
    void pointerMoved(PointerId pointer, Point point);
    void pointerUp(PointerId pointer, Point point);
    // Marks the picture for a frame when `changed`.
    void changed(bool changed);
    // Hidden or minimised windows are suspended, and come back when shown again (a game
    // paused, for the player to play on).
    void setInBackground(bool background);
    void repaint();
    void takeArrivedScript();
    void checkScriptAndLog();
    void updateGamepads();
    void drawIfDue(Nanoseconds now);
    // Asks for the art of what may show next, once the screen on top changed.
    void scheduleArt();
    void reportStats(Nanoseconds now);

    Parts parts_;
    MonotonicClock clock_;
    Session session_;
    Gamepads gamepads_;
    FramePacer pacer_;
    EventWait wait_;
    bool quit_ = false;
    int status_ = 0;
    std::string artFor_;  // the screen whose art was last asked for

    std::int64_t frames_ = 0;
    Nanoseconds slowestFrame_ = 0;  // drawing and presenting, after the first frame
    Nanoseconds nextStatsAt_ = 0;
};

}  // namespace pomelo::platform::sdl
