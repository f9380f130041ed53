/*
 * Steps through a replay's events, hands out its recorded tilt and notes the first sign that the
 * game has left the recording. next() and due() give a line and its time, advance() goes past it,
 * and check() and checkTiltReads() hold the game against a recorded line. Once the replay has
 * ended, failed or been stopped, playing() is false, next() and due() give nothing and advance()
 * does nothing.
 */
#include "platform/launch/ReplayPlayer.h"

#include "platform/EventLog.h"

namespace pomelo::platform {

using Kind = ReplayEvent::Kind;

// replay_ has to be declared before tilt_ in the class, since tilt_ takes its runs out of it;
// afterwards the runs are to be found only in tilt_.
ReplayPlayer::ReplayPlayer(ParsedReplay replay)
    : replay_(std::move(replay)), tilt_(std::move(replay_.tilt)) {
    ended_ = replay_.events.empty();
}

Acceleration ReplayPlayer::RecordedReads::currentTilt(Nanoseconds now) {
    while (run_ < runs_.size() && usedOfRun_ == runs_[run_].reads) {
        ++run_;
        usedOfRun_ = 0;
    }
    // A read past the recording still gets an answer, level in x, and is only counted;
    // checkTiltReads turns the count into a failure.
    if (run_ == runs_.size()) {
        ++overrun_;
        return {0, 0, -1, now};
    }
    ++usedOfRun_;
    return {runs_[run_].x, 0, -1, now};
}

std::int64_t ReplayPlayer::RecordedReads::left() const {
    std::int64_t left = 0;
    for (std::size_t i = run_; i < runs_.size(); ++i) left += runs_[i].reads;
    // The sum counts the current run whole, so its used reads come off: runs of 40 and 3 with 10
    // used leave 33.
    return left - (run_ < runs_.size() ? usedOfRun_ : 0);
}

const ReplayEvent* ReplayPlayer::next() const {
    return playing() ? &replay_.events[next_] : nullptr;
}

std::optional<Nanoseconds> ReplayPlayer::playedOnTo() const {
    const std::size_t after = next_ + 1;
    if (!playing() || after >= replay_.events.size()) return std::nullopt;
    const ReplayEvent& following = replay_.events[after];
    if (following.kind != Kind::playOn) return std::nullopt;
    return following.to;
}

std::optional<Nanoseconds> ReplayPlayer::due() const {
    const ReplayEvent* event = next();
    if (!event) return std::nullopt;
    // A gap is not treated so: it falls due at `at`, where the dropped time begins.
    if (event->kind == Kind::resume) return event->to;
    return playedOnTo().value_or(event->at);
}

void ReplayPlayer::advance() {
    if (!playing()) return;
    // An input followed by its playon line counts as one step, so the playon line is never handed
    // out by itself after it.
    next_ += playedOnTo() ? 2 : 1;
    // A replay cut short ends with its last whole line.
    if (next_ >= replay_.events.size()) ended_ = true;
}

void ReplayPlayer::fail(int line, std::string message) {
    // Only the first failure is kept, as later ones may just follow from it.
    if (!error_) error_ = ScriptError{line, std::move(message)};
}

bool ReplayPlayer::check(const ReplayEvent& digestLine, const DigestingSink& log,
                         std::uint64_t picture, Nanoseconds since) {
    const LogDigest& digest = log.digest();
    const std::string between = "the game went another way between " + EventLog::seconds(since) +
                                " s and " + EventLog::seconds(digestLine.at) + " s: ";
    // The log is compared first, so the picture is blamed only when the logs agree.
    if (digest == digestLine.digest.log) {
        if (picture == digestLine.digest.picture) return true;
        fail(digestLine.line, between +
                                  "its log agrees, but what it shows does not (something lies "
                                  "elsewhere: the cloud, a fruit, a burr, a screen)");
        return false;
    }
    std::string message = between + "by then its log has " + std::to_string(digest.lines) +
                          " lines, the recorded game's " +
                          std::to_string(digestLine.digest.log.lines);
    if (!log.firstLineSinceMark().empty()) {
        message +=
            "; its first since " + EventLog::seconds(since) + " s: " + log.firstLineSinceMark();
    }
    fail(digestLine.line, message);
    return false;
}

bool ReplayPlayer::checkTiltReads(const ReplayEvent& line, bool atEnd) {
    // Too many reads are wrong at any point, but unused ones only at the end, as until then the
    // game may still ask for them.
    if (tilt_.overrun() > 0) {
        fail(line.line, "the game went another way by " + EventLog::seconds(line.at) +
                            " s: it read the tilt more often than the recorded game");
        return false;
    }
    // A replay cut short may hold reads past its last time.
    if (atEnd && !replay_.cut && tilt_.left() > 0) {
        fail(line.line, "the game went another way by " + EventLog::seconds(line.at) +
                            " s: it read the tilt " + std::to_string(tilt_.left()) +
                            " times less often than the recorded game");
        return false;
    }
    return true;
}

}  // namespace pomelo::platform
