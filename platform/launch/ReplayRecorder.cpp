#include "platform/launch/ReplayRecorder.h"

#include <cstring>

namespace pomelo::platform {

namespace {

// The same bits, not the same value: -0 is not 0, and a NaN is a NaN. (The browser build's
// library has no std::bit_cast.)
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

ReplayEvent digestEvent(ReplayEvent::Kind kind, Nanoseconds now, const GameDigest& digest) {
    ReplayEvent event;
    event.kind = kind;
    event.at = now;
    event.digest = digest;
    return event;
}

}  // namespace

ReplayRecorder::ReplayRecorder(LineSink* out, const ReplayHeader& header, std::string_view about)
    : out_(out) {
    write(headerText(header));
    write("# " + std::string(about) +
          "; times in nanoseconds since launch; x: the tilt each accelerometer read gave, in g");
}

void ReplayRecorder::write(const std::string& line) {
    if (failed_ || finished_) return;
    if (out_) {
        out_->writeLine(line);
    } else {
        kept_.append(line).append("\n");
    }
    unflushed_ = true;
}

void ReplayRecorder::writePendingTilt() {
    if (!pending_) return;
    const TiltRun run = *pending_;
    pending_.reset();
    write(tiltRunText(run));
}

void ReplayRecorder::record(const ReplayEvent& event) {
    // A stamped line may not come before tilt reads that happened earlier.
    writePendingTilt();
    write(eventText(event));
}

void ReplayRecorder::tiltRead(double x) {
    if (pending_ && sameBits(pending_->x, x)) {
        ++pending_->reads;
        return;
    }
    writePendingTilt();
    pending_ = TiltRun{x, 1, 0};
}

void ReplayRecorder::digest(Nanoseconds now, const GameDigest& digest) {
    nextDigestAt_ = now + kDigestInterval;
    record(digestEvent(ReplayEvent::Kind::digest, now, digest));
}

void ReplayRecorder::flush(Nanoseconds frontEndNow) {
    // The tilt still being counted goes out with the next line that has a time, a digest at
    // the latest, within a second of the game's clock.
    lastFlushAt_ = frontEndNow;
    unflushed_ = false;
    if (out_ && !failed_ && !out_->flush()) failed_ = true;
}

void ReplayRecorder::flushIfDue(Nanoseconds frontEndNow) {
    if (const std::optional<Nanoseconds> due = flushDue(); due && frontEndNow >= *due) {
        flush(frontEndNow);
    }
}

std::optional<Nanoseconds> ReplayRecorder::flushDue() const {
    if (!unflushed_ || failed_ || finished_) return std::nullopt;
    return lastFlushAt_ + kFlushInterval;
}

bool ReplayRecorder::finish(Nanoseconds now, const GameDigest& digest) {
    if (!finished_) {
        record(digestEvent(ReplayEvent::Kind::end, now, digest));
        flush(lastFlushAt_);
        finished_ = true;
    }
    return !failed_;
}

std::string ReplayRecorder::text(Nanoseconds now, const GameDigest& digest) const {
    std::string text = kept_;
    if (pending_) text.append(tiltRunText(*pending_)).append("\n");
    if (!finished_) {
        text.append(eventText(digestEvent(ReplayEvent::Kind::end, now, digest))).append("\n");
    }
    return text;
}

}  // namespace pomelo::platform
