#pragma once

// The replay of a session (ReplayFormat.h): one that it records as it runs (--record), or one
// that it plays instead of taking the front end's input (--replay).
//
// The session reaches all of a replay's work through this one interface, and only a launcher
// that asks for a replay makes one (replayToRecord, replayToPlay), so that a program that never
// does links none of it: neither the recorder nor the player, nor the digests of the log and the
// picture that both check the game by. The browser's plain build is such a program, and every
// byte it leaves out is one less to download.
//
// A replay does one of the two; each answers the other's questions as a session without a
// replay would.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/LineSink.h"
#include "platform/Time.h"
#include "platform/launch/ReplayFormat.h"
#include "platform/launch/ReplayReader.h"
#include "platform/launch/Script.h"

namespace pomelo::platform {

class Session;

class SessionReplay {
  public:
    SessionReplay() = default;
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;
    virtual ~SessionReplay() = default;

    // The seed the recorded game followed, which stands in for the session's own; nothing for
    // a replay being recorded.
    virtual std::optional<std::uint64_t> seed() const { return std::nullopt; }
    // Where the session writes its event log, from its launch on: through the digest that the
    // replay's digest lines hold, and on to `log` (null when nobody reads it).
    virtual LineSink& log(LineSink* log) = 0;
    // The session has launched its application: the replay starts, from the session's clock
    // at 0.
    virtual void start(Session& session) = 0;

    // Recording: whether the session's inputs are to be recorded, and each as it arrives.
    virtual bool records() const { return false; }
    virtual void record(const ReplayEvent&) {}
    // A step begins at the front end's `frontEndNow` (the lines written so far may be due to be
    // handed on), and ends with the session's clock at `now` (a digest may be due).
    virtual void stepBegins(Nanoseconds /*frontEndNow*/) {}
    virtual void stepEnded(Nanoseconds /*now*/) {}
    // When stepBegins() will next hand lines on, on the front end's clock, while any wait.
    virtual std::optional<Nanoseconds> flushDue() const { return std::nullopt; }
    // Session::finishRecording, recordingFailed and replayText.
    virtual bool finish() { return true; }
    virtual bool failed() const { return false; }
    virtual std::string text() const { return {}; }

    // Playing: whether it still drives the game, and where it found that the game went another
    // way, or could not go on.
    virtual bool playing() const { return false; }
    virtual const ScriptError* error() const { return nullptr; }
    // Delivers the line that is due now (the session keeps when the next is due, in replayDue_,
    // as the replay sets it); `now` moves on when the line dropped a gap.
    virtual void playDue(Nanoseconds& /*now*/) {}
    // More than the longest step went by since the last one: a replay playing in real time goes
    // on where it stalled, moving `now` back, and returns true. False leaves the gap to the
    // session, which drops it.
    virtual bool skipStall(Nanoseconds& /*now*/) { return false; }
    // Where playing on from a pause takes the clock, while a line is being delivered: the
    // recorded game's instant.
    virtual Nanoseconds playOnInstant() { return 0; }
};

// Where a replay being recorded goes: its lines (not owned; null keeps them in the session, for
// replayText()), the build that its first line names, and where it was recorded, for a comment
// ("recorded in the window").
struct ReplayRecording {
    LineSink* out = nullptr;
    std::string program;
    std::string version;
    std::string about;
};

// A replay of the session, recorded as it runs (SessionRecording.cpp).
std::unique_ptr<SessionReplay> replayToRecord(ReplayRecording recording);
// A replay, read beforehand, played into the session (SessionReplay.cpp).
std::unique_ptr<SessionReplay> replayToPlay(ParsedReplay replay);

}  // namespace pomelo::platform
