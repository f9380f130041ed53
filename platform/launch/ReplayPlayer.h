#pragma once

// A replay (ReplayReader.h) played back into a session: the lines in order, each when it falls
// due on the session's clock, and the recorded tilt, read for read. The session delivers each
// line (SessionReplay.cpp); the player knows what comes next, when, and whether the game still
// goes the way the recorded one went.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Accelerometer.h"
#include "platform/launch/GameDigest.h"
#include "platform/launch/ReplayReader.h"

namespace pomelo::platform {

class ReplayPlayer {
  public:
    explicit ReplayPlayer(ParsedReplay replay);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The recorded tilt: each read gives the next recorded value, lying flat otherwise (only x
    // is kept: it is all the game reads).
    TiltSource& tilt() { return tilt_; }

    // The next line to deliver; null once the replay has ended or failed.
    const ReplayEvent* next() const;
    // When next() is due on the session's clock: at its time, or for a line that brings the
    // game back (a resume, an input that played on) when the clock moved on to.
    std::optional<Nanoseconds> due() const;
    // Where the clock went when next() played on from a pause; nothing when it did not.
    std::optional<Nanoseconds> playedOnTo() const;
    // Past next(), and past the playon line that goes with it.
    void advance();

    // Whether the replay has ended: its end line delivered, or its last line of one cut short.
    bool ended() const { return ended_; }
    // The first place where the game went another way; the replay stops there.
    const std::optional<ScriptError>& error() const { return error_; }
    void fail(int line, std::string message);
    // Stops it here, for good (a person took over).
    void stop() { stopped_ = true; }
    bool playing() const { return !ended_ && !error_ && !stopped_; }

    // Whether the game agrees with a digest line: its log (`log`) and its picture (`picture`,
    // GameDigest.h); says so (and fails) when it does not.
    bool check(const ReplayEvent& digestLine, const DigestingSink& log, std::uint64_t picture,
               Nanoseconds since);
    // Whether the game has read the tilt no more often than the recorded game, and at the end
    // (`atEnd`) exactly as often; says so (and fails) when it has not.
    bool checkTiltReads(const ReplayEvent& line, bool atEnd);

  private:
    class RecordedReads final : public TiltSource {
      public:
        explicit RecordedReads(std::vector<TiltRun> runs) : runs_(std::move(runs)) {}
        Acceleration currentTilt(Nanoseconds now) override;
        // Reads asked for beyond the recorded ones.
        std::int64_t overrun() const { return overrun_; }
        std::int64_t left() const;

      private:
        std::vector<TiltRun> runs_;
        std::size_t run_ = 0;
        std::int64_t usedOfRun_ = 0;
        std::int64_t overrun_ = 0;
    };

    ParsedReplay replay_;
    RecordedReads tilt_;
    std::size_t next_ = 0;
    bool ended_ = false;
    bool stopped_ = false;
    std::optional<ScriptError> error_;
};

}  // namespace pomelo::platform
