#pragma once

// One launched application on a front end: the launch that every front end shares (random
// source, runtime, tilt, event log, application, script, bot) and the step that runs it. What a
// front end provides and calls is in FrontEnd.h.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Bot.h"
#include "platform/DrawList.h"
#include "platform/EventLog.h"
#include "platform/Geometry.h"
#include "platform/LineSink.h"
#include "platform/Runtime.h"
#include "platform/Window.h"
#include "platform/launch/FrontEnd.h"
#include "platform/launch/KeyBindings.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/Script.h"
#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform {

struct SessionSettings {
    static constexpr Nanoseconds kLongestStep = milliseconds(250);

    std::optional<std::uint64_t> seed;  // seeded random numbers; the system's when unset
    std::optional<std::vector<ScriptCommand>> script;
    LineSink* log = nullptr;  // where the event log goes; null writes none
    // The front end's controls, as Runtime::controlsDescription gives them to the application.
    std::string controls;
    // The longest span of time one step covers; a longer gap is dropped. Zero for simulated
    // time, where there are no gaps.
    Nanoseconds longestStep = kLongestStep;
    // What the pause sign says plays on ("Tap to play on"), and what the bot's sign says while
    // a bot plays; see ControlsText.h.
    std::string pauseHint;
    std::string botSign;
    // A recorded tilt (--tilt-file), on the session's clock.
    std::optional<RecordedTilt> recording;
    // A bot that plays (--autoplay); it steers until the person at the front end takes over.
    std::unique_ptr<Bot> bot;
};

// What a front end may want to know of the session, read in one go.
struct SessionStatus {
    // A game is being played on the screen shown: its screen is on top and steered. Focus keys
    // that double as tilt keys tilt only then; a wake lock is held only then.
    bool playing = false;
    // Paused: a game stopped where it was, behind the pause sign, until the player plays on.
    bool paused = false;
    // Nothing runs: paused, or in the background.
    bool suspended = false;
    bool botPlays = false;
    // The script's error, once a command failed; null while it runs well (or without one).
    const ScriptError* scriptError = nullptr;
    // Figures for the benchmarks and tests.
    std::int64_t timerFirings = 0;
    std::int64_t tiltReads = 0;
    Nanoseconds clock = 0;  // the application's clock, where the last step left it
};

class Session {
  public:
    // The application launches here: its clock reads 0.
    Session(MainInterfaceLoader loader, FrontEnd& frontEnd, SessionSettings settings);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Advances the application to `now` (the front end's clock): timers and script commands run
    // at their own deadlines, timers first when both fall on one instant. Returns whether the
    // picture may have changed since the last step.
    bool step(Nanoseconds now);
    // When step() next has something to do; nothing while suspended or idle.
    std::optional<Nanoseconds> nextDeadline() const;
    // When the script's next command is due; nothing once it has finished or failed.
    std::optional<Nanoseconds> scriptDeadline() const { return scriptDue_; }
    Nanoseconds now() const { return clock_->now(); }

    // Pointers (fingers, the mouse) in window points. One pointer at a time works the buttons:
    // the first to go down while none is pressing; a button acts when a press that began on it
    // is released on it, and a press that begins just after a screen appeared does nothing (see
    // Window.h). Any pointer may also steer, by the tilt's rule (TiltArbiter.h). Each returns
    // whether the picture may have changed.
    bool pointerDown(PointerId pointer, Point p);
    bool pointerMoved(PointerId pointer, Point p);
    bool pointerUp(PointerId pointer, Point p);
    // The pointer is gone without a release (it left the page, the front end lost it).
    bool pointerCancelled(PointerId pointer);
    // A whole tap at `p`: down and up at one point. Returns whether a button took it.
    bool tap(Point p);

    // Keys and gamepad buttons, by the one table in KeyBindings.h: tilt keys, the focus ring
    // over the top screen's buttons, pressing, the way back, pausing. What is the front end's
    // to do (fullscreen, quit) comes back in `forFrontEnd`.
    struct KeyOutcome {
        bool handled = false;  // the key means something here (a front end keeps it to itself)
        bool changed = false;  // the picture may have changed
        std::optional<KeyCommand> forFrontEnd;
    };
    KeyOutcome keyDown(Key key, KeyModifiers modifiers = {});
    void keyUp(Key key);
    KeyOutcome padButtonDown(PadButton button);
    // The same by what they do. Each returns whether anything happened.
    bool moveFocus(FocusMove move);
    bool pressFocused();
    bool pressBackButton();

    // A game being played stops where it is and shows the pause sign (the window lost the
    // focus, the player asked); on a menu nothing happens, since nothing there runs. Then the
    // next press, key or button plays on and does nothing else. Returns whether it paused.
    bool pause();

    // Where the front end's steering goes: keys, sensors, sticks (pointers come through the
    // pointer calls above).
    TiltArbiter& tilt() { return tilt_; }

    // The application went to the background (a minimised window, a hidden tab, a phone turned
    // sideways). Nothing runs while suspended or paused, the script included; its remaining
    // commands keep their spacing. Pointers and held keys are let go: their releases may never
    // arrive.
    void suspend();
    // Back from the background at `now`; what fell due meanwhile is dropped. A game that was
    // being played comes back paused, so that the player finds it as it was, and plays on.
    void resume(Nanoseconds now);

    SessionStatus status() const;
    // The centre of the shown button wired to `action` on the top screen, in window points; for
    // tests and bots that tap what a player sees.
    std::optional<Point> shownButtonCentre(std::string_view action) const;

    // Presents the picture if it differs from the last one presented, or if repaint() asked.
    // Returns whether it presented.
    bool presentIfChanged();
    // The next presentIfChanged() presents even an unchanged picture (a resize, an expose).
    void repaint() { mustPresent_ = true; }
    // The picture last presented, for a front end that draws something of its own over it.
    const DrawList& presented() const { return shown_; }

    // Adds a command to the script, for a script that arrives as a stream; it runs from the
    // next step on, at the instant the script's waits so far have reached.
    void appendScript(ScriptCommand command);

  private:
    // Tests reach the runtime and the application through it (tests/TestSupport.h).
    friend struct SessionInternals;

    bool isSuspended() const { return runtime_.runLoop().isSuspended(); }
    bool isPlaying() const;
    // Suspends or resumes the run loop as paused_ and background_ ask.
    void updateSuspension(Nanoseconds now);
    // Playing on from a pause, by the player's input at the front end's now.
    void playOn();
    KeyOutcome act(const KeyAction& action);
    void runScript();
    void makeScriptRunner(std::vector<ScriptCommand> commands);
    // The person at the front end did something: a bot playing stops for good.
    void personTookOver();
    // Runs `input` on the key window, if there is one; marks the picture changed when it did.
    template <typename Input>
    bool onKeyWindow(Input input);
    void letBotLook();

    FrontEnd& frontEnd_;
    ManualClock* clock_;
    Runtime runtime_;
    Nanoseconds longestStep_;
    TiltArbiter tilt_;
    std::optional<RecordedTilt> recording_;
    std::optional<EventLog> log_;
    std::optional<Application> application_;
    std::optional<ScriptRunner> scriptRunner_;
    std::optional<Nanoseconds> scriptDue_;
    Nanoseconds suspendedAt_ = 0;
    std::unique_ptr<Bot> bot_;
    std::optional<Nanoseconds> botDue_;
    // The pointer working the buttons, if one is down; the one whose press played on, which
    // does nothing else until it is let go.
    std::optional<PointerId> buttonPointer_;
    std::optional<PointerId> playOnPointer_;
    bool paused_ = false;
    bool background_ = false;
    std::string pauseHint_;
    std::string botSign_;
    bool changed_ = true;
    bool mustPresent_ = true;
    DrawList shown_;
    DrawList next_;
};

}  // namespace pomelo::platform
