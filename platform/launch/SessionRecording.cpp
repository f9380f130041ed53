// A replay recorded as a session runs (ReplayRecorder.h): the session hands it every input it
// records, and the recording reads every tilt that the accelerometer asks for on its way to the
// game, and takes a digest of the game as the recorder asks.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Accelerometer.h"
#include "platform/launch/GameDigest.h"
#include "platform/launch/ReplayRecorder.h"
#include "platform/launch/Session.h"
#include "platform/launch/SessionReplay.h"

namespace pomelo::platform {

class ReplayBeingRecorded final : public SessionReplay {
  public:
    explicit ReplayBeingRecorded(ReplayRecording recording) : recording_(std::move(recording)) {}

    LineSink& log(LineSink* log) override { return logDigest_.emplace(log); }
    void start(Session& session) override;
    bool records() const override { return true; }
    void record(const ReplayEvent& event) override { recorder_->record(event); }
    void stepBegins(Nanoseconds frontEndNow) override { recorder_->flushIfDue(frontEndNow); }
    void stepEnded(Nanoseconds now) override {
        if (recorder_->digestDue(now)) recorder_->digest(now, gameDigest());
    }
    std::optional<Nanoseconds> flushDue() const override { return recorder_->flushDue(); }
    bool finish() override { return recorder_->finish(session_->clock_->now(), gameDigest()); }
    bool failed() const override { return recorder_->failed(); }
    std::string text() const override {
        return recorder_->text(session_->clock_->now(), gameDigest());
    }

  private:
    // Reads the tilt that the accelerometer asks for, and records it.
    class TiltReads final : public TiltSource {
      public:
        TiltReads(TiltSource& source, ReplayRecorder& recorder)
            : source_(source), recorder_(recorder) {}
        Acceleration currentTilt(Nanoseconds now) override {
            const Acceleration tilt = source_.currentTilt(now);
            recorder_.tiltRead(tilt.x);
            return tilt;
        }

      private:
        TiltSource& source_;
        ReplayRecorder& recorder_;
    };

    // The log so far and the picture now, as a digest line holds them.
    GameDigest gameDigest() const {
        return platform::gameDigest(logDigest_->digest(), session_->runtime_.keyWindow());
    }

    ReplayRecording recording_;
    const Session* session_ = nullptr;
    // The log goes through it, for the replay's digests.
    std::optional<DigestingSink> logDigest_;
    std::optional<ReplayRecorder> recorder_;
    std::optional<TiltReads> tiltReads_;
};

std::unique_ptr<SessionReplay> replayToRecord(ReplayRecording recording) {
    return std::make_unique<ReplayBeingRecorded>(std::move(recording));
}

void ReplayBeingRecorded::start(Session& session) {
    session_ = &session;
    recorder_.emplace(
        recording_.out,
        ReplayHeader{kReplayFormat, recording_.program, recording_.version, session.seed_},
        recording_.about);
    tiltReads_.emplace(session.tilt_, *recorder_);
    session.runtime_.sharedAccelerometer().setTiltSource(&*tiltReads_);
}

}  // namespace pomelo::platform
