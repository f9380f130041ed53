// A replay played into a session (ReplayPlayer.h): each line delivered when it falls due, as
// the front end would have delivered its input, and the replay stopped where it ends, where the
// game went another way, or where the person took over.

#include "platform/launch/SessionReplay.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/EventLog.h"
#include "platform/ViewController.h"
#include "platform/launch/GameDigest.h"
#include "platform/launch/ReplayPlayer.h"
#include "platform/launch/Session.h"

namespace pomelo::platform {

using Kind = ReplayEvent::Kind;

class ReplayBeingPlayed final : public SessionReplay {
  public:
    explicit ReplayBeingPlayed(ParsedReplay replay)
        : seed_(replay.header.seed), player_(std::move(replay)) {}

    std::optional<std::uint64_t> seed() const override { return seed_; }
    LineSink& log(LineSink* log) override { return logDigest_.emplace(log); }
    void start(Session& session) override;
    bool playing() const override { return player_.playing(); }
    const ScriptError* error() const override {
        return player_.error() ? &*player_.error() : nullptr;
    }
    void playDue(Nanoseconds& now) override;
    bool skipStall(Nanoseconds& now) override;
    Nanoseconds playOnInstant() override;

  private:
    void deliver(const ReplayEvent& event, Nanoseconds& now);
    // The replay stops: ended, failed or taken over.
    void stop();

    std::uint64_t seed_;
    ReplayPlayer player_;
    Session* session_ = nullptr;
    // The log goes through it, for the replay's digests.
    std::optional<DigestingSink> logDigest_;
    // Where the last digest agreed, for the message when one does not.
    Nanoseconds agreedAt_ = 0;
    int deliveredLine_ = 0;
    std::optional<Nanoseconds> playOnOverride_;
};

std::unique_ptr<SessionReplay> replayToPlay(ParsedReplay replay) {
    return std::make_unique<ReplayBeingPlayed>(std::move(replay));
}

void ReplayBeingPlayed::start(Session& session) {
    session_ = &session;
    // The replay steers as a bot does, and gives way as a bot does.
    session.tilt_.setBot(&player_.tilt());
    session.tilt_.onPersonTookOver([this] { stop(); });
    session.replayDue_ = player_.due();
}

void ReplayBeingPlayed::stop() {
    Session& session = *session_;
    player_.stop();
    session.replayDue_.reset();
    session.tilt_.setBot(nullptr);
    session.changed_ = true;  // its sign goes
    // Only the replay can have sent the game to the background (the person's doing so stops
    // it first); whoever plays on finds it in front again.
    if (session.background_) session.resumeAt(session.frontEnd_.now() + session.offset_);
}

Nanoseconds ReplayBeingPlayed::playOnInstant() {
    if (playOnOverride_) return *std::exchange(playOnOverride_, std::nullopt);
    player_.fail(deliveredLine_, "the game was paused here, and the recorded game was not");
    return session_->clock_->now();
}

void ReplayBeingPlayed::playDue(Nanoseconds& now) {
    Session& session = *session_;
    const ManualClock& clock = *session.clock_;
    // A copy: delivering it may stop the replay.
    const ReplayEvent event = *player_.next();
    playOnOverride_ = player_.playedOnTo();
    player_.advance();
    if (clock.now() != event.at) {
        player_.fail(event.line, "the game went another way: the recorded game took this at " +
                                     EventLog::seconds(event.at) + " s, and this one is at " +
                                     EventLog::seconds(clock.now()) + " s");
    } else {
        session.delivering_ = true;
        deliveredLine_ = event.line;
        deliver(event, now);
        session.delivering_ = false;
        if (playOnOverride_) {
            player_.fail(event.line, "the recorded game played on from a pause here, at " +
                                         EventLog::seconds(*playOnOverride_) +
                                         " s, and this one was not paused");
        }
        player_.checkTiltReads(event, event.kind == Kind::end);
    }
    playOnOverride_.reset();
    if (!player_.playing()) {
        stop();
    } else {
        session.replayDue_ = player_.due();
    }
}

void ReplayBeingPlayed::deliver(const ReplayEvent& event, Nanoseconds& now) {
    Session& session = *session_;
    Runtime& runtime = session.runtime_;
    switch (event.kind) {
        case Kind::down:
            session.pointerDown(event.pointer, event.point);
            break;
        case Kind::move:
            session.pointerMoved(event.pointer, event.point);
            break;
        case Kind::up:
            session.pointerUp(event.pointer, event.point);
            break;
        case Kind::cancel:
            session.pointerCancelled(event.pointer);
            break;
        case Kind::tap:
            session.tap(event.point);
            break;
        case Kind::key:
            session.keyDown(event.key, event.modifiers);
            break;
        case Kind::pad:
            session.padButtonDown(event.button);
            break;
        case Kind::focus:
            if (event.action == "next") session.moveFocus(FocusMove::next);
            if (event.action == "previous") session.moveFocus(FocusMove::previous);
            if (event.action == "press") session.pressFocused();
            if (event.action == "back") session.pressBackButton();
            break;
        case Kind::press: {
            Window* window = runtime.keyWindow();
            Button* button = window ? window->findButton(event.action) : nullptr;
            if (!button) {
                const ViewController* top = window ? window->topViewController() : nullptr;
                player_.fail(event.line, "the game went another way: no shown button wired to " +
                                             event.action + " on " +
                                             std::string(top ? top->className() : "any screen"));
                return;
            }
            button->press();
            session.changed_ = true;
            break;
        }
        case Kind::state:
            session.application_->writeState();
            break;
        case Kind::pause:
            if (!session.pause()) {
                player_.fail(event.line,
                             "the game went another way: the recorded game paused here, and "
                             "this one was not being played");
            }
            break;
        case Kind::suspend:
            session.suspend();
            break;
        case Kind::resume:
            session.resumeAt(event.to);
            break;
        case Kind::gap:
            // The recorded game skipped this much; a replay shown in real time skips it too.
            runtime.runLoop().dropMissedBefore(event.to);
            session.clock_->setNow(event.to);
            session.offset_ += event.to - event.at;
            now += event.to - event.at;
            break;
        case Kind::digest:
        case Kind::end: {
            const GameDigest game = gameDigest(logDigest_->digest(), runtime.keyWindow());
            if (player_.check(event, *logDigest_, game.picture, agreedAt_)) {
                agreedAt_ = event.at;
                logDigest_->mark();
            }
            break;
        }
        case Kind::playOn:
            // Taken with the input before it.
            break;
    }
}

bool ReplayBeingPlayed::skipStall(Nanoseconds& now) {
    if (!player_.playing()) return false;
    Session& session = *session_;
    // A replay shown in real time that stalled goes on where it stopped: only the gaps that the
    // recorded game dropped may be dropped. Only what was due counts; an idle wait is no stall.
    const std::optional<Nanoseconds> due =
        earliest(session.runtime_.runLoop().nextDeadline(), session.replayDue_);
    if (!due || now - *due <= session.longestStep_) return true;
    const Nanoseconds late = now - std::max(*due, session.clock_->now());
    session.offset_ -= late;
    now -= late;
    return true;
}

}  // namespace pomelo::platform
