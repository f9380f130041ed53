#pragma once

// The desktop's main loop, on one thread:
//
//     input:  SDL events (window, keys, mouse, touch, gamepads), the script's timed commands
//     state:  the run loop's timers, the tilt in use, whether a frame is wanted
//     output: frames presented, taps sent to the key window
//
// Each turn waits, without spinning, for the earliest of three deadlines on the monotonic
// clock: the run loop's next timer, the script's next command, and the next frame (only when
// something may have changed the picture). Timers fire on their own deadlines, never once per
// frame, so the game's 100 ticks and 40 accelerometer updates a second do not depend on the
// display's refresh rate. A frame rebuilds the draw list and presents it only when it differs
// from the one on screen (or the window needs repainting): a still menu costs nothing.
//
// Minimising or hiding the window suspends the run loop, as a phone suspends an app sent to the
// background; showing it again resumes without replaying the missed ticks.
//
// Keys beyond tilting: F11 toggles fullscreen, Ctrl+Q quits. Closing the window, or SIGINT or
// SIGTERM, quits with status 0; a script that fails while playing quits with status 2.

#include <cstdint>
#include <optional>

#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/Script.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/LoopTiming.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {

class DesktopLoop {
  public:
    struct Parts {
        SdlWindow& window;
        SdlRenderer& renderer;
        Application& application;
        TiltInput& tilt;
        Gamepads& gamepads;
        ScriptPlayer* script = nullptr;  // null without --script
        // Writes "pomelo-stats" lines on stderr (first frame, then counts once a second), for
        // the benchmarks.
        bool reportStats = false;
    };

    explicit DesktopLoop(Parts parts);

    // Runs until the player quits; returns the process's exit status.
    int run();

  private:
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& key);
    void tap(Point point);
    void setInBackground(bool background);
    void repaint();
    void runScript(Nanoseconds now);
    void updateGamepads();
    void drawIfDue(Nanoseconds now);
    void reportStats(Nanoseconds now);

    Parts parts_;
    Runtime& runtime_;
    FramePacer pacer_;
    DrawList shown_;
    DrawList next_;
    bool mustRepaint_ = true;
    bool quit_ = false;
    int status_ = 0;
    std::optional<Nanoseconds> scriptDue_;

    std::int64_t frames_ = 0;
    std::int64_t firings_ = 0;
    Nanoseconds nextStatsAt_ = 0;
};

}  // namespace pomelo::platform::sdl
