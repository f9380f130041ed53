#pragma once

// One launched application on a front end: the launch that every front end shares (random
// source, runtime, tilt, event log, application, script, bot) and the step that runs it. What a
// front end provides and calls is in FrontEnd.h.
//
// Every input reaches the game here, so a session can record them (a replay: ReplayFormat.h)
// and play a recording back instead of taking them from the front end (SessionReplay.h).
// Recording changes nothing of what the game does; a game played back from its replay writes the
// log it wrote while it was played, byte for byte. While a replay plays, the person at the front
// end takes over with any input, as from a bot.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Bot.h"
#include "platform/DrawList.h"
#include "platform/Geometry.h"
#include "platform/LineSink.h"
#include "platform/Runtime.h"
#include "platform/Window.h"
#include "platform/launch/FrontEnd.h"
#include "platform/launch/KeyBindings.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/ReplayFormat.h"
#include "platform/launch/Script.h"
#include "platform/launch/SessionLog.h"
#include "platform/launch/SessionReplay.h"
#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform {

struct SessionSettings {
    static constexpr Nanoseconds kLongestStep = milliseconds(250);

    // The game's random numbers follow it; one is drawn from the system when it is unset.
    std::optional<std::uint64_t> seed;
    // The script that runs from the launch on (scriptRunner: Script.h); null for none.
    std::unique_ptr<ScriptRunner> script;
    // The event log (logTo), which a replay needs; null writes none, and the session then links
    // none of the log's code.
    std::unique_ptr<SessionLog> log;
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

    // A replay of the session: recorded as it runs (--record: replayToRecord), or played
    // instead of the front end's input (--replay: replayToPlay, with a replay read beforehand),
    // its seed then standing in for `seed`. A script, a bot or a recording cannot come with a
    // replay played: it holds all of the game's input. Null for neither; the session then
    // links none of a replay's code.
    std::unique_ptr<SessionReplay> replay;
    // What the sign over a playing replay says, as botSign does for a bot.
    std::string replaySign;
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
    // A replay drives the game: it has neither ended nor been taken over.
    bool replaying = false;
    // Where a replay found that the game went another way, or could not go on; null while it
    // plays well. The replay stops there.
    const ScriptError* replayError = nullptr;
    // A replay was being recorded and a write failed: the recording has stopped.
    bool recordingFailed = false;
    std::uint64_t seed = 0;
    // The class name of the screen on top ("SecondView"), for a front end that prepares the
    // art of what may show next; empty before a screen is shown. Valid while the session is.
    std::string_view screen;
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
    // When step() next has something to do, on the front end's clock; nothing while idle, or
    // while suspended unless a replay or a recording has something due.
    std::optional<Nanoseconds> nextDeadline() const {
        Nanoseconds next = 0;
        if (!findNextDeadline(next)) return std::nullopt;
        return next;
    }
    // When the replay's next line is due, on the front end's clock; nothing once it has ended.
    std::optional<Nanoseconds> replayDeadline() const;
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
    // Two of status()'s answers alone, without the rest's work, for a front end that asks
    // after every step.
    const ScriptError* scriptError() const {
        return scriptRunner_ ? scriptRunner_->error() : nullptr;
    }
    bool recordingFailed() const { return replay_ && replay_->failed(); }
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

    // Ends the recording, if there is one: its end line, everything handed on. Returns false
    // when any of it could not be written. A front end calls it as the game stops.
    bool finishRecording();
    // The replay recorded so far, as it would end now, when its lines are kept in the session.
    std::string replayText() const;

  private:
    // Tests reach the runtime and the application through it (tests/TestSupport.h).
    friend struct SessionInternals;
    // The replays, recorded (SessionRecording.cpp) and played (SessionReplay.cpp), work on the
    // session as its own code would.
    friend class ReplayBeingRecorded;
    friend class ReplayBeingPlayed;

    // One input from outside, for as long as the session acts on it. An input may act through
    // others (a key that moves the focus); only the outermost is recorded.
    class Arrival {
      public:
        explicit Arrival(Session& session)
            : session_(session), outermost_(session.arrivals_++ == 0) {}
        ~Arrival() { --session_.arrivals_; }
        Arrival(const Arrival&) = delete;
        Arrival& operator=(const Arrival&) = delete;
        // Whether this input is to be recorded.
        bool recorded() const { return outermost_ && session_.recording(); }

      private:
        Session& session_;
        bool outermost_;
    };
    bool isSuspended() const { return runtime_.runLoop().isSuspended(); }
    bool recording() const { return replay_ && replay_->records(); }
    bool replaying() const { return replay_ && replay_->playing(); }
    // nextDeadline()'s work; false when nothing is due. Out of line, it returns a plain number:
    // an optional returned from a call goes through memory, and front ends ask at every step.
    bool findNextDeadline(Nanoseconds& next) const;
    bool isPlaying() const;
    // Suspends or resumes the run loop as paused_ and background_ ask.
    void updateSuspension(Nanoseconds now);
    // Playing on from a pause, by the player's input at the front end's now.
    void playOn();
    KeyOutcome act(const KeyAction& action);
    void runScript();
    void startScript();
    // The person at the front end did something: a bot or a replay playing stops for good.
    void personTookOver();
    // The person at the front end did something that the replay playing did not (a key, a
    // pause): the replay stops for good, as it does for any input that takes over from a bot.
    void personActs();
    void recordFocus(std::string_view what);
    // What a recorded input's line holds, stamped now.
    ReplayEvent inputEvent(ReplayEvent::Kind kind) const;
    void record(const ReplayEvent& event) {
        if (replay_) replay_->record(event);
    }
    // Where playing on from a pause takes the clock: the front end's now, or the recorded one.
    Nanoseconds playOnInstant();
    void resumeAt(Nanoseconds now);
    // Runs `input` on the key window, if there is one; marks the picture changed when it did.
    template <typename Input>
    bool onKeyWindow(Input input);
    void letBotLook();

    FrontEnd& frontEnd_;
    ManualClock* clock_;
    std::uint64_t seed_;
    Runtime runtime_;
    Nanoseconds longestStep_;
    TiltArbiter tilt_;
    std::optional<RecordedTilt> recording_;
    // Before the log and the application: the log may go through it until they are gone.
    std::unique_ptr<SessionReplay> replay_;
    std::unique_ptr<SessionLog> log_;
    std::optional<Application> application_;
    std::unique_ptr<ScriptRunner> scriptRunner_;
    std::optional<Nanoseconds> scriptDue_;
    Nanoseconds suspendedAt_ = 0;
    std::unique_ptr<Bot> bot_;
    std::optional<Nanoseconds> botDue_;
    // When the replay playing has its next line due; nothing while none plays.
    std::optional<Nanoseconds> replayDue_;
    // The session's clock less the front end's: a replay in real time skips what the recorded
    // game skipped (a stall), and where it stalls itself.
    Nanoseconds offset_ = 0;
    int arrivals_ = 0;
    // A replayed line is being delivered: its input is the replay's, not the person's.
    bool delivering_ = false;
    // The pointer working the buttons, if one is down; the one whose press played on, which
    // does nothing else until it is let go.
    std::optional<PointerId> buttonPointer_;
    std::optional<PointerId> playOnPointer_;
    bool paused_ = false;
    bool background_ = false;
    std::string pauseHint_;
    std::string botSign_;
    std::string replaySign_;
    bool changed_ = true;
    bool mustPresent_ = true;
    DrawList shown_;
    DrawList next_;
};

}  // namespace pomelo::platform
