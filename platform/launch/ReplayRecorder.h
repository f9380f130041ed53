#pragma once

// Writes a replay (ReplayFormat.h) as the session runs: its first line, then each input as the
// session records it, the tilt of every accelerometer read (equal reads in a row as one line),
// a digest of the event log every second of the game's clock, and the end line. The lines go
// out at least every second of the front end's clock, so that a game that crashes keeps all but
// its last second; a write that fails stops the recording for good, and failed() says so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/LineSink.h"
#include "platform/launch/ReplayFormat.h"

namespace pomelo::platform {

class ReplayRecorder {
  public:
    static constexpr Nanoseconds kDigestInterval = kNanosecondsPerSecond;
    static constexpr Nanoseconds kFlushInterval = kNanosecondsPerSecond;

    // Writes the first lines at once: the header, and `about` as a comment (where it was
    // recorded). `out` is not owned; null keeps the replay in memory, for text().
    ReplayRecorder(LineSink* out, const ReplayHeader& header, std::string_view about);

    void record(const ReplayEvent& event);
    // One accelerometer read gave `x`.
    void tiltRead(double x);
    // Whether a digest of the game is due at `now`: once a second of the game's clock has
    // passed since the last one. Then digest() writes it.
    bool digestDue(Nanoseconds now) const { return now >= nextDigestAt_; }
    void digest(Nanoseconds now, const GameDigest& digest);

    // Hands everything written so far to `out` once a second of the front end's clock has
    // passed since it last did; when that will be, while there is something to hand on.
    void flushIfDue(Nanoseconds frontEndNow);
    std::optional<Nanoseconds> flushDue() const;

    // Writes the end line at `now` and hands everything on. Returns false when any of the
    // replay could not be written. Nothing is recorded after it.
    bool finish(Nanoseconds now, const GameDigest& digest);
    bool failed() const { return failed_; }
    bool finished() const { return finished_; }

    // The replay kept in memory, as it would end at `now`.
    std::string text(Nanoseconds now, const GameDigest& digest) const;

  private:
    void write(const std::string& line);
    void writePendingTilt();
    void flush(Nanoseconds frontEndNow);

    LineSink* out_;
    std::string kept_;
    std::optional<TiltRun> pending_;
    Nanoseconds nextDigestAt_ = kDigestInterval;
    Nanoseconds lastFlushAt_ = 0;
    bool unflushed_ = false;
    bool failed_ = false;
    bool finished_ = false;
};

}  // namespace pomelo::platform
