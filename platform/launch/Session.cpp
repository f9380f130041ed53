#include "platform/launch/Session.h"

#include <algorithm>
#include <utility>

#include "platform/Button.h"
#include "platform/Time.h"
#include "platform/ViewController.h"
#include "platform/launch/PauseSign.h"

namespace pomelo::platform {

namespace {

std::unique_ptr<Clock> makeClock(ManualClock*& keep) {
    auto clock = std::make_unique<ManualClock>();
    keep = clock.get();
    return clock;
}

std::unique_ptr<RandomSource> makeRandom(std::optional<std::uint64_t> seed) {
    if (seed) return std::make_unique<SeededRandom>(*seed);
    return std::make_unique<SystemRandom>();
}

}  // namespace

Session::Session(MainInterfaceLoader loader, FrontEnd& frontEnd, SessionSettings settings)
    : frontEnd_(frontEnd),
      clock_(nullptr),
      runtime_(makeClock(clock_), makeRandom(settings.seed)),
      longestStep_(settings.longestStep),
      tilt_(*clock_),
      recording_(std::move(settings.recording)),
      pauseHint_(std::move(settings.pauseHint)),
      botSign_(std::move(settings.botSign)) {
    runtime_.sharedAccelerometer().setTiltSource(&tilt_);
    if (recording_) tilt_.setRecording(&*recording_);
    runtime_.setControlsDescription(std::move(settings.controls));
    if (settings.log) log_.emplace(*settings.log, runtime_.clock());
    application_.emplace(runtime_, loader, log_ ? &*log_ : nullptr);
    if (settings.script) {
        makeScriptRunner(std::move(*settings.script));
        scriptDue_ = clock_->now();
    }
    if (settings.bot) {
        bot_ = std::move(settings.bot);
        tilt_.setBot(&bot_->tilt());
        tilt_.onPersonTookOver([this] {
            bot_.reset();
            botDue_.reset();
            changed_ = true;  // the bot's sign goes
        });
        botDue_ = clock_->now();
    }
}

void Session::makeScriptRunner(std::vector<ScriptCommand> commands) {
    scriptRunner_.emplace(std::move(commands), *application_,
                          [this](double x) { tilt_.scriptTilted(x); });
}

void Session::appendScript(ScriptCommand command) {
    if (!scriptRunner_) {
        makeScriptRunner({});
    } else if (scriptRunner_->error()) {
        return;
    }
    scriptRunner_->append(std::move(command));
    if (!scriptDue_) scriptDue_ = clock_->now();
}

void Session::personTookOver() {
    tilt_.personTookOver();
}

void Session::letBotLook() {
    Window* window = runtime_.keyWindow();
    const Nanoseconds now = clock_->now();
    botDue_ = window ? std::max(bot_->look(*window, now), now + 1) : now + milliseconds(100);
}

bool Session::step(Nanoseconds now) {
    RunLoop& runLoop = runtime_.runLoop();
    if (runLoop.isSuspended()) return false;
    if (longestStep_ > 0 && now - clock_->now() > longestStep_) {
        // The process was stopped or the machine slept: replaying all of it would be a burst of
        // ticks the player never saw coming.
        const Nanoseconds from = now - longestStep_;
        runLoop.dropMissedBefore(from);
        clock_->setNow(from);
    }
    bool changed = std::exchange(changed_, false);
    while (true) {
        // Timers run through their own deadlines up to the next script command or look of the
        // bot, then that runs: at one instant timers go first, then the script, then the bot.
        Nanoseconds until = now;
        if (scriptDue_ && *scriptDue_ < until) until = *scriptDue_;
        if (botDue_ && *botDue_ < until) until = *botDue_;
        if (runLoop.runUntil(*clock_, until) > 0) changed = true;
        if (runLoop.isSuspended()) return changed;
        bool ran = false;
        if (scriptDue_ && *scriptDue_ <= until) {
            runScript();
            ran = true;
        }
        if (botDue_ && *botDue_ <= until) {
            letBotLook();
            ran = true;
        }
        if (runLoop.isSuspended()) return true;
        if (!ran) break;
        changed = true;
    }
    clock_->setNow(now);
    return changed;
}

std::optional<Nanoseconds> Session::nextDeadline() const {
    if (isSuspended()) return std::nullopt;
    return earliest(earliest(runtime_.runLoop().nextDeadline(), scriptDue_), botDue_);
}

void Session::runScript() {
    scriptDue_ = scriptRunner_->runDue(clock_->now());
}

template <typename Input>
bool Session::onKeyWindow(Input input) {
    Window* window = runtime_.keyWindow();
    if (!window || !input(*window)) return false;
    changed_ = true;
    return true;
}

bool Session::pointerDown(PointerId pointer, Point p) {
    personTookOver();
    if (paused_) {
        // The press that plays on is only that: neither it nor its release presses anything.
        playOnPointer_ = pointer;
        playOn();
        return true;
    }
    if (playOnPointer_ == pointer) return false;
    Window* window = runtime_.keyWindow();
    tilt_.pointerDown(pointer, p, window && window->hasShownButtonAt(p));
    // A second finger while one works the buttons can only steer.
    if (buttonPointer_) return false;
    buttonPointer_ = pointer;
    return onKeyWindow([p](Window& w) { return w.pointerDown(p); });
}

bool Session::pointerMoved(PointerId pointer, Point p) {
    if (playOnPointer_ == pointer) return false;
    tilt_.pointerMoved(pointer, p);
    if (buttonPointer_ != pointer) return false;
    return onKeyWindow([p](Window& w) { return w.pointerMoved(p); });
}

bool Session::pointerUp(PointerId pointer, Point p) {
    if (playOnPointer_ == pointer) {
        playOnPointer_.reset();
        return false;
    }
    tilt_.pointerUp(pointer);
    if (buttonPointer_ != pointer) return false;
    buttonPointer_.reset();
    return onKeyWindow([p](Window& w) { return w.pointerUp(p); });
}

bool Session::pointerCancelled(PointerId pointer) {
    if (playOnPointer_ == pointer) playOnPointer_.reset();
    tilt_.pointerUp(pointer);
    if (buttonPointer_ != pointer) return false;
    buttonPointer_.reset();
    return onKeyWindow([](Window& w) { return w.pointerCancelled(); });
}

bool Session::tap(Point p) {
    personTookOver();
    if (paused_) {
        playOn();
        return false;
    }
    return onKeyWindow([p](Window& w) { return w.tapAt(p); });
}

bool Session::moveFocus(FocusMove move) {
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([move](Window& w) { return w.moveFocus(move); });
}

bool Session::pressFocused() {
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([](Window& w) { return w.pressFocused(); });
}

bool Session::pressBackButton() {
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([](Window& w) { return w.pressBackButton(); });
}

void Session::suspend() {
    background_ = true;
    updateSuspension(clock_->now());
}

void Session::resume(Nanoseconds now) {
    if (!background_) return;
    background_ = false;
    if (isPlaying()) paused_ = true;
    updateSuspension(now);
}

bool Session::pause() {
    if (paused_ || !isPlaying()) return false;
    paused_ = true;
    updateSuspension(clock_->now());
    return true;
}

void Session::playOn() {
    paused_ = false;
    updateSuspension(frontEnd_.now());
}

void Session::updateSuspension(Nanoseconds now) {
    RunLoop& runLoop = runtime_.runLoop();
    const bool stop = paused_ || background_;
    changed_ = true;
    mustPresent_ = true;
    if (stop == runLoop.isSuspended()) return;
    if (stop) {
        if (buttonPointer_) pointerCancelled(*buttonPointer_);
        tilt_.releaseHeld();
        runLoop.suspend();
        suspendedAt_ = clock_->now();
        return;
    }
    // A script is input arriving over time, and none arrives in the background: its next
    // command stays as far ahead as it was, instead of firing in a burst on return.
    if (scriptDue_) {
        const Nanoseconds away = std::max<Nanoseconds>(0, now - suspendedAt_);
        scriptRunner_->postpone(away);
        *scriptDue_ += away;
    }
    clock_->setNow(now);
    runLoop.resume();
}

Session::KeyOutcome Session::keyDown(Key key, KeyModifiers modifiers) {
    const std::optional<KeyAction> action =
        actionForKeyDown(key, modifiers, isPlaying() ? KeyContext::steering : KeyContext::menu);
    const bool forFrontEnd = action && (action->command == KeyCommand::toggleFullscreen ||
                                        action->command == KeyCommand::quit);
    if (forFrontEnd) return {true, false, action->command};
    if (paused_) {
        // Any key plays on, and only that; a tilt key is held all the same.
        if (action && action->command == KeyCommand::tilt) tilt_.setKey(action->tiltKey, true);
        playOn();
        return {true, true, std::nullopt};
    }
    if (!action) return {};
    return act(*action);
}

void Session::keyUp(Key key) {
    if (const std::optional<TiltKey> released = tiltKeyReleasedBy(key)) {
        tilt_.setKey(*released, false);
    }
}

Session::KeyOutcome Session::padButtonDown(PadButton button) {
    if (paused_) {
        playOn();
        return {true, true, std::nullopt};
    }
    return act(actionForPadButton(button));
}

Session::KeyOutcome Session::act(const KeyAction& action) {
    KeyOutcome outcome{true, false, std::nullopt};
    switch (action.command) {
        case KeyCommand::tilt:
            tilt_.setKey(action.tiltKey, true);
            break;
        case KeyCommand::focusNext:
            outcome.changed = moveFocus(FocusMove::next);
            break;
        case KeyCommand::focusPrevious:
            outcome.changed = moveFocus(FocusMove::previous);
            break;
        case KeyCommand::pressFocused:
            outcome.changed = pressFocused();
            break;
        case KeyCommand::back:
            // Where there is no way back, as in a game, Escape pauses.
            outcome.changed = pressBackButton() || pause();
            break;
        case KeyCommand::pause:
            outcome.changed = pause();
            break;
        case KeyCommand::toggleFullscreen:
        case KeyCommand::quit:
            outcome.forFrontEnd = action.command;
            break;
    }
    return outcome;
}

bool Session::presentIfChanged() {
    next_.clear();
    if (const Window* window = runtime_.keyWindow(); window && window->isVisible()) {
        window->buildDrawList(next_);
        if (bot_ && !botSign_.empty()) appendBotSign(next_, botSign_);
        if (paused_) appendPauseSign(next_, pauseHint_);
    }
    if (!mustPresent_ && next_ == shown_) return false;
    mustPresent_ = false;
    frontEnd_.present(next_);
    shown_.swap(next_);
    return true;
}

bool Session::isPlaying() const {
    const Window* window = runtime_.keyWindow();
    const ViewController* top = window ? window->topViewController() : nullptr;
    // A screen stays the accelerometer's delegate after its game, until another game starts;
    // it is played only while it is also the screen shown.
    const Accelerometer& accelerometer = runtime_.sharedAccelerometer();
    const AccelerometerDelegate* steered = accelerometer.delegate();
    if (!top || !steered || dynamic_cast<const ViewController*>(steered) != top) return false;
    // ...and its game started since it came on top: a game screen shown again for another game
    // is still its last game's delegate before Start.
    const std::optional<Nanoseconds> shownAt = window->screenShownAt();
    return !shownAt || accelerometer.delegateSetAt() >= shownAt;
}

SessionStatus Session::status() const {
    SessionStatus status;
    status.playing = isPlaying();
    status.paused = paused_;
    status.suspended = isSuspended();
    status.botPlays = bot_ != nullptr;
    status.scriptError =
        scriptRunner_ && scriptRunner_->error() ? &*scriptRunner_->error() : nullptr;
    status.timerFirings = runtime_.runLoop().firingCount();
    status.tiltReads = tilt_.readCount();
    status.clock = clock_->now();
    return status;
}

std::optional<Point> Session::shownButtonCentre(std::string_view action) const {
    const Window* window = runtime_.keyWindow();
    const Button* button = window ? window->findButton(action) : nullptr;
    if (!button) return std::nullopt;
    Point centre = button->center();
    for (const View* v = button->superview(); v; v = v->superview()) {
        centre.x += v->frame().minX();
        centre.y += v->frame().minY();
    }
    return centre;
}

}  // namespace pomelo::platform
