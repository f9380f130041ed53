#pragma once

// One launched application on a front end: the launch that every front end shares (random
// source, runtime, tilt, event log, application, script) and the step that runs it. See
// FrontEnd.h for how a front end drives it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Accelerometer.h"
#include "platform/Application.h"
#include "platform/DrawList.h"
#include "platform/EventLog.h"
#include "platform/Geometry.h"
#include "platform/LineSink.h"
#include "platform/Player.h"
#include "platform/Runtime.h"
#include "platform/Window.h"
#include "platform/launch/FrontEnd.h"
#include "platform/launch/Script.h"

namespace pomelo::platform {

struct SessionSettings {
    std::optional<std::uint64_t> seed;  // seeded random numbers; the system's when unset
    std::optional<std::vector<ScriptCommand>> script;
    LineSink* log = nullptr;  // where the event log goes; null writes none
    // The front end's controls, as Runtime::controlsDescription gives them to the application.
    std::string controls;
    // The longest span of time one step covers; a longer gap is dropped. Zero for simulated
    // time, where there are no gaps.
    Nanoseconds longestStep = milliseconds(250);
    // A bot that plays (--autoplay); it steers instead of the front end's tilt until the person
    // at the front end takes over.
    std::unique_ptr<Player> player;
};

class Session {
  public:
    static constexpr Nanoseconds kLongestStep = milliseconds(250);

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

    // Pointers (a finger, the mouse) in window points, one press at a time: a button acts when
    // a press that began on it is released on it, and a press that begins just after a screen
    // appeared does nothing (see Window.h). Each returns whether the picture may have changed.
    bool pointerDown(Point p);
    bool pointerMoved(Point p);
    bool pointerUp(Point p);
    bool pointerCancelled();
    // A whole tap at `p`: down and up at one point. Returns whether a button took it.
    bool tap(Point p);

    // Keys and gamepads: moving the focus ring over the top screen's buttons, pressing the
    // focused one, and the screen's way back. Each returns whether anything happened.
    bool moveFocus(FocusMove move);
    bool pressFocused();
    bool pressBackButton();

    // Nothing runs while suspended, the script included; its remaining commands keep their
    // spacing from where it was suspended.
    void suspend();
    // Back from the background at `now`; what fell due meanwhile is dropped.
    void resume(Nanoseconds now);
    bool isSuspended() const { return runtime_.runLoop().isSuspended(); }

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

    // When the script's next command is due; nothing once it has finished or failed.
    std::optional<Nanoseconds> scriptDeadline() const { return scriptDue_; }
    bool scriptFinished() const { return !player_ || player_->finished(); }
    const std::optional<ScriptError>& scriptError() const;
    // The tilt the script's tilt commands set, and a listener told after each one, so that a
    // front end can make it the tilt in use.
    SettableTilt& scriptTilt() { return scriptTilt_; }
    void setScriptTiltListener(std::function<void()> listener);

    // The person at the front end did something (pressed a key, tapped): a bot playing stops
    // and the front end's tilt steers again. Pointers going down, taps and the focus calls
    // call it themselves.
    void personTookOver();
    bool botPlays() const { return bot_ != nullptr; }

    Nanoseconds now() const { return clock_->now(); }
    Runtime& runtime() { return runtime_; }
    Application& application() { return *application_; }

  private:
    void runScript();
    // Runs `input` on the key window, if there is one; marks the picture changed when it did.
    template <typename Input>
    bool onKeyWindow(Input input);
    void letBotLook();

    FrontEnd& frontEnd_;
    ManualClock* clock_;
    Runtime runtime_;
    Nanoseconds longestStep_;
    SettableTilt scriptTilt_;
    std::optional<EventLog> log_;
    std::optional<Application> application_;
    std::optional<ScriptPlayer> player_;
    std::optional<Nanoseconds> scriptDue_;
    Nanoseconds suspendedAt_ = 0;
    std::function<void()> tiltListener_;
    std::unique_ptr<Player> bot_;
    std::optional<Nanoseconds> botDue_;
    bool changed_ = true;
    bool mustPresent_ = true;
    DrawList shown_;
    DrawList next_;
};

}  // namespace pomelo::platform
