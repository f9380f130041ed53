// The session's side of a replay (ReplayPlayer.h): each line delivered when it falls due, as
// the front end would have delivered its input, and the replay stopped where it ends, where the
// game went another way, or where the person took over.

#include <utility>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/EventLog.h"
#include "platform/ViewController.h"
#include "platform/launch/Session.h"

namespace pomelo::platform {

using Kind = ReplayEvent::Kind;

void Session::startReplay() {
    // The replay steers as a bot does, and gives way as a bot does.
    tilt_.setBot(&player_->tilt());
    tilt_.onPersonTookOver([this] { stopReplay(); });
    replayDue_ = player_->due();
}

void Session::stopReplay() {
    player_->stop();
    replayDue_.reset();
    tilt_.setBot(nullptr);
    changed_ = true;  // its sign goes
    // Only the replay can have sent the game to the background (the person's doing so stops
    // it first); whoever plays on finds it in front again.
    if (background_) resumeAt(frontEnd_.now() + offset_);
}

Nanoseconds Session::playOnInstant() {
    if (!delivering_) return frontEnd_.now() + offset_;
    if (playOnOverride_) return *std::exchange(playOnOverride_, std::nullopt);
    player_->fail(deliveredLine_, "the game was paused here, and the recorded game was not");
    return clock_->now();
}

void Session::playReplayLine(Nanoseconds& now) {
    // A copy: delivering it may stop the replay.
    const ReplayEvent event = *player_->next();
    playOnOverride_ = player_->playedOnTo();
    player_->advance();
    if (clock_->now() != event.at) {
        player_->fail(event.line, "the game went another way: the recorded game took this at " +
                                      EventLog::seconds(event.at) + " s, and this one is at " +
                                      EventLog::seconds(clock_->now()) + " s");
    } else {
        delivering_ = true;
        deliveredLine_ = event.line;
        deliver(event, now);
        delivering_ = false;
        if (playOnOverride_) {
            player_->fail(event.line, "the recorded game played on from a pause here, at " +
                                          EventLog::seconds(*playOnOverride_) +
                                          " s, and this one was not paused");
        }
        player_->checkTiltReads(event, event.kind == Kind::end);
    }
    playOnOverride_.reset();
    if (!player_->playing()) {
        stopReplay();
    } else {
        replayDue_ = player_->due();
    }
}

void Session::deliver(const ReplayEvent& event, Nanoseconds& now) {
    switch (event.kind) {
        case Kind::down:
            pointerDown(event.pointer, event.point);
            break;
        case Kind::move:
            pointerMoved(event.pointer, event.point);
            break;
        case Kind::up:
            pointerUp(event.pointer, event.point);
            break;
        case Kind::cancel:
            pointerCancelled(event.pointer);
            break;
        case Kind::tap:
            tap(event.point);
            break;
        case Kind::key:
            keyDown(event.key, event.modifiers);
            break;
        case Kind::pad:
            padButtonDown(event.button);
            break;
        case Kind::focus:
            if (event.action == "next") moveFocus(FocusMove::next);
            if (event.action == "previous") moveFocus(FocusMove::previous);
            if (event.action == "press") pressFocused();
            if (event.action == "back") pressBackButton();
            break;
        case Kind::press: {
            Window* window = runtime_.keyWindow();
            Button* button = window ? window->findButton(event.action) : nullptr;
            if (!button) {
                const ViewController* top = window ? window->topViewController() : nullptr;
                player_->fail(event.line, "the game went another way: no shown button wired to " +
                                              event.action + " on " +
                                              std::string(top ? top->className() : "any screen"));
                return;
            }
            button->press();
            changed_ = true;
            break;
        }
        case Kind::state:
            if (EventLog* log = runtime_.eventLog()) application_->mainInterface().logState(*log);
            break;
        case Kind::pause:
            if (!pause()) {
                player_->fail(event.line,
                              "the game went another way: the recorded game paused here, and "
                              "this one was not being played");
            }
            break;
        case Kind::suspend:
            suspend();
            break;
        case Kind::resume:
            resumeAt(event.to);
            break;
        case Kind::gap:
            // The recorded game skipped this much; a replay shown in real time skips it too.
            runtime_.runLoop().dropMissedBefore(event.to);
            clock_->setNow(event.to);
            offset_ += event.to - event.at;
            now += event.to - event.at;
            break;
        case Kind::digest:
        case Kind::end:
            if (player_->check(event, logDigest_, gameDigest().picture, agreedAt_)) {
                agreedAt_ = event.at;
                logDigest_.mark();
            }
            break;
        case Kind::playOn:
            // Taken with the input before it.
            break;
    }
}

}  // namespace pomelo::platform
