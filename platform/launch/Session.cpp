#include "platform/launch/Session.h"

#include <algorithm>
#include <utility>

#include "platform/Button.h"
#include "platform/Time.h"
#include "platform/ViewController.h"
#include "platform/launch/PauseSign.h"

namespace pomelo::platform {

namespace {

// The runtime will own the clock, and keep is a plain pointer to it for the session. The call is
// made while runtime_ is being initialised, so clock_ has to be initialised earlier, or its
// nullptr would overwrite the pointer stored here.
std::unique_ptr<Clock> makeClock(ManualClock*& keep) {
    auto clock = std::make_unique<ManualClock>();
    keep = clock.get();
    return clock;
}

std::uint64_t seedOf(const SessionSettings& settings) {
    if (settings.replay) {
        if (const std::optional<std::uint64_t> recorded = settings.replay->seed()) return *recorded;
    }
    return settings.seed ? *settings.seed : drawSeed();
}

}  // namespace

Session::Session(MainInterfaceLoader loader, FrontEnd& frontEnd, SessionSettings settings)
    : frontEnd_(frontEnd),
      clock_(nullptr),
      seed_(seedOf(settings)),
      runtime_(makeClock(clock_), std::make_unique<SeededRandom>(seed_)),
      longestStep_(settings.longestStep),
      tilt_(*clock_),
      recording_(std::move(settings.recording)),
      replay_(std::move(settings.replay)),
      log_(std::move(settings.log)),
      pauseHint_(std::move(settings.pauseHint)),
      botSign_(std::move(settings.botSign)),
      replaySign_(std::move(settings.replaySign)) {
    runtime_.sharedAccelerometer().setTiltSource(&tilt_);
    if (recording_) tilt_.setRecording(&*recording_);
    runtime_.setControlsDescription(std::move(settings.controls));
    // A replay's digests take the log even where nobody reads it; without a replay the log
    // goes straight out, unhashed.
    EventLog* log = nullptr;
    if (log_) {
        LineSink* out = replay_ ? &replay_->log(log_->out()) : log_->out();
        if (out) log = &log_->open(*out, runtime_.clock());
    }
    application_.emplace(runtime_, loader, log, log ? log_->attachLog() : nullptr);
    if (settings.script) {
        scriptRunner_ = std::move(settings.script);
        startScript();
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
    // Launching takes no input: the replay starts on the launched application, its clock
    // still at 0.
    if (replay_) replay_->start(*this);
}

void Session::startScript() {
    scriptRunner_->start(
        *application_, [this](double x) { tilt_.scriptTilted(x); },
        [this](const ScriptCommand& command) {
            if (!recording()) return;
            ReplayEvent event =
                inputEvent(command.kind == ScriptCommand::Kind::press ? ReplayEvent::Kind::press
                                                                      : ReplayEvent::Kind::state);
            event.action = command.action;
            record(event);
        });
}

void Session::appendScript(ScriptCommand command) {
    if (!scriptRunner_) {
        scriptRunner_ = scriptRunner({});
        startScript();
    } else if (scriptRunner_->error()) {
        return;
    }
    scriptRunner_->append(std::move(command));
    if (!scriptDue_) scriptDue_ = clock_->now();
}

ReplayEvent Session::inputEvent(ReplayEvent::Kind kind) const {
    ReplayEvent event;
    event.kind = kind;
    // The game's clock, not the front end's: it stands where the last step left it, and that is
    // the time at which the replay has to give the input again.
    event.at = clock_->now();
    return event;
}

bool Session::finishRecording() {
    return !replay_ || replay_->finish();
}

std::string Session::replayText() const {
    return replay_ ? replay_->text() : std::string();
}

void Session::personTookOver() {
    // A replayed input is the recorded person's, not this one's.
    if (delivering_) return;
    tilt_.personTookOver();
}

void Session::personActs() {
    // A bot goes on through a pause; a replay would no longer be the recorded game.
    if (replaying()) personTookOver();
}

void Session::letBotLook() {
    const Window* window = runtime_.keyWindow();
    const Nanoseconds now = clock_->now();
    if (!window) {
        // With no window there is nothing to look at yet, so the bot tries again in 100 ms.
        botDue_ = now + milliseconds(100);
        return;
    }
    const Bot::Look look = bot_->look(*window, now);
    // At least one nanosecond later, or a bot that asked for the same instant again would keep the
    // loop in step() from ever ending.
    botDue_ = std::max(look.next, now + 1);
    if (look.press.empty()) return;
    // The press is recorded only when the button is there to be pressed, and before it acts, so
    // that its line comes ahead of its effects.
    if (Button* button = window->findButton(look.press)) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::press);
        event.action = look.press;
        record(event);
        button->press();
    }
}

bool Session::step(Nanoseconds frontEndNow) {
    if (replay_) replay_->stepBegins(frontEndNow);
    Nanoseconds now = frontEndNow + offset_;
    RunLoop& runLoop = runtime_.runLoop();
    bool changed = false;
    // Nothing runs while suspended; only the replay's line that brings the game back.
    while (runLoop.isSuspended()) {
        if (!replayDue_ || *replayDue_ > now) return changed;
        replay_->playDue(now);
        changed = true;
    }
    if (longestStep_ > 0 && now - clock_->now() > longestStep_) {
        if (!replay_ || !replay_->skipStall(now)) {
            // The process was stopped or the machine slept: replaying all of it would be a
            // burst of ticks the player never saw coming.
            const Nanoseconds from = now - longestStep_;
            // A gap in which nothing fell due changes nothing, and a replay needs it not.
            if (const auto due = runLoop.nextDeadline(); due && *due < from) {
                ReplayEvent gap = inputEvent(ReplayEvent::Kind::gap);
                gap.to = from;
                record(gap);
            }
            runLoop.dropMissedBefore(from);
            clock_->setNow(from);
        }
    }
    changed = std::exchange(changed_, false) || changed;
    while (true) {
        // Timers run through their own deadlines up to the next script command, look of the
        // bot or line of the replay, then that runs: at one instant timers go first.
        Nanoseconds until = now;
        if (scriptDue_ && *scriptDue_ < until) until = *scriptDue_;
        if (botDue_ && *botDue_ < until) until = *botDue_;
        if (replayDue_ && *replayDue_ < until) until = *replayDue_;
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
        if (replayDue_ && *replayDue_ <= until) {
            replay_->playDue(now);
            ran = true;
        }
        if (runLoop.isSuspended()) return true;
        if (!ran) break;
        changed = true;
    }
    clock_->setNow(now);
    if (replay_) replay_->stepEnded(now);
    return changed;
}

bool Session::findNextDeadline(Nanoseconds& next) const {
    // Plain comparisons: a chain of optionals copied through memory cost more than the rest of
    // a step's bookkeeping.
    bool any = false;
    const auto consider = [&](Nanoseconds due) {
        if (!any || due < next) next = due;
        any = true;
    };
    if (replayDue_) consider(*replayDue_ - offset_);
    if (replay_) {
        if (const std::optional<Nanoseconds> flush = replay_->flushDue()) consider(*flush);
    }
    if (!isSuspended()) {
        if (const std::optional<Nanoseconds> timer = runtime_.runLoop().nextDeadline()) {
            consider(*timer - offset_);
        }
        if (scriptDue_) consider(*scriptDue_ - offset_);
        if (botDue_) consider(*botDue_ - offset_);
    }
    return any;
}

std::optional<Nanoseconds> Session::replayDeadline() const {
    if (!replayDue_) return std::nullopt;
    return *replayDue_ - offset_;
}

void Session::runScript() {
    // Becomes empty when the script has run out or failed, and step() then passes it over until
    // appendScript() sets it again.
    scriptDue_ = scriptRunner_->runDue(clock_->now());
}

// Gives the input to the key window and returns the window's answer, or false without a window. A
// true answer also sets changed_, so that the next step() reports a change.
template <typename Input>
bool Session::onKeyWindow(Input input) {
    Window* window = runtime_.keyWindow();
    if (!window || !input(*window)) return false;
    changed_ = true;
    return true;
}

bool Session::pointerDown(PointerId pointer, Point p) {
    const Arrival arrival(*this);
    // Recorded before anything reacts to it: playOn() writes a line of its own, and parseReplay()
    // accepts that line only after the input that caused it, with the same time.
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::down);
        event.pointer = pointer;
        event.point = p;
        record(event);
    }
    personTookOver();
    if (paused_) {
        // The press that plays on is only that: neither it nor its release presses anything.
        playOnPointer_ = pointer;
        playOn();
        return true;
    }
    // The press that played on has not been released yet, so this pointer is still ignored.
    if (playOnPointer_ == pointer) return false;
    Window* window = runtime_.keyWindow();
    if (!delivering_) tilt_.pointerDown(pointer, p, window && window->hasShownButtonAt(p));
    // A second finger while one works the buttons can only steer.
    if (buttonPointer_) return false;
    // The first pointer down keeps the buttons until it goes up or is cancelled, even if it landed
    // on none.
    buttonPointer_ = pointer;
    return onKeyWindow([p](Window& w) { return w.pointerDown(p); });
}

bool Session::pointerMoved(PointerId pointer, Point p) {
    if (playOnPointer_ == pointer) return false;
    if (!delivering_) tilt_.pointerMoved(pointer, p);
    if (buttonPointer_ != pointer) return false;
    // Only a move of the pointer working the buttons can change the game: the rest steer, and
    // the tilt they give is recorded as it is read.
    const Arrival arrival(*this);
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::move);
        event.pointer = pointer;
        event.point = p;
        record(event);
    }
    return onKeyWindow([p](Window& w) { return w.pointerMoved(p); });
}

bool Session::pointerUp(PointerId pointer, Point p) {
    const Arrival arrival(*this);
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::up);
        event.pointer = pointer;
        event.point = p;
        record(event);
    }
    if (playOnPointer_ == pointer) {
        // The release ends the press that played on, and the pointer's next press counts as usual.
        playOnPointer_.reset();
        return false;
    }
    if (!delivering_) tilt_.pointerUp(pointer);
    if (buttonPointer_ != pointer) return false;
    // Cleared before the window is told, so that if the release leads to updateSuspension(), no
    // held pointer is left there to cancel.
    buttonPointer_.reset();
    return onKeyWindow([p](Window& w) { return w.pointerUp(p); });
}

bool Session::pointerCancelled(PointerId pointer) {
    const Arrival arrival(*this);
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::cancel);
        event.pointer = pointer;
        record(event);
    }
    if (playOnPointer_ == pointer) playOnPointer_.reset();
    if (!delivering_) tilt_.pointerUp(pointer);
    if (buttonPointer_ != pointer) return false;
    buttonPointer_.reset();
    return onKeyWindow([](Window& w) { return w.pointerCancelled(); });
}

bool Session::tap(Point p) {
    const Arrival arrival(*this);
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::tap);
        event.point = p;
        record(event);
    }
    personTookOver();
    if (paused_) {
        playOn();
        return false;
    }
    return onKeyWindow([p](Window& w) { return w.tapAt(p); });
}

// One kind of event serves four inputs, and the word in action tells them apart: next, previous,
// press or back.
void Session::recordFocus(std::string_view what) {
    ReplayEvent event = inputEvent(ReplayEvent::Kind::focus);
    event.action = what;
    record(event);
}

bool Session::moveFocus(FocusMove move) {
    const Arrival arrival(*this);
    if (arrival.recorded()) recordFocus(move == FocusMove::next ? "next" : "previous");
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([move](Window& w) { return w.moveFocus(move); });
}

bool Session::pressFocused() {
    const Arrival arrival(*this);
    if (arrival.recorded()) recordFocus("press");
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([](Window& w) { return w.pressFocused(); });
}

bool Session::pressBackButton() {
    const Arrival arrival(*this);
    if (arrival.recorded()) recordFocus("back");
    personTookOver();
    if (paused_) {
        playOn();
        return true;
    }
    return onKeyWindow([](Window& w) { return w.pressBackButton(); });
}

void Session::suspend() {
    const Arrival arrival(*this);
    if (background_) return;
    if (arrival.recorded()) record(inputEvent(ReplayEvent::Kind::suspend));
    // A replay shown in real time does not go on behind the person's back.
    personActs();
    background_ = true;
    updateSuspension(clock_->now());
}

void Session::resume(Nanoseconds now) {
    // The front end gives its own time; resumeAt() works in the game's, as step() does.
    resumeAt(now + offset_);
}

void Session::resumeAt(Nanoseconds now) {
    const Arrival arrival(*this);
    if (!background_) return;
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::resume);
        // The event's own time is the clock's, which stood still while suspended; to is where the
        // game goes on from.
        event.to = now;
        record(event);
    }
    background_ = false;
    // A game in play comes back paused, so the run loop stays suspended until an input plays on.
    if (isPlaying()) paused_ = true;
    updateSuspension(now);
}

bool Session::pause() {
    const Arrival arrival(*this);
    // Refused outside play, which is why the back command in act() may simply try it.
    if (paused_ || !isPlaying()) return false;
    if (arrival.recorded()) record(inputEvent(ReplayEvent::Kind::pause));
    personActs();
    paused_ = true;
    updateSuspension(clock_->now());
    return true;
}

void Session::playOn() {
    paused_ = false;
    const Nanoseconds at = playOnInstant();
    if (recording()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::playOn);
        event.to = at;
        record(event);
    }
    updateSuspension(at);
}

Nanoseconds Session::playOnInstant() {
    if (!delivering_) return frontEnd_.now() + offset_;
    return replay_->playOnInstant();
}

// The one place that suspends or resumes the run loop. A pause and the background may overlap, and
// the loop goes on only when both are over.
void Session::updateSuspension(Nanoseconds now) {
    RunLoop& runLoop = runtime_.runLoop();
    const bool stop = paused_ || background_;
    // Set even when the loop's state stays the same: a game that returns from the background into
    // a pause was suspended before and still is, but now has to show the pause sign.
    changed_ = true;
    mustPresent_ = true;
    if (stop == runLoop.isSuspended()) return;
    if (stop) {
        // The pointer's release may come while nothing runs, so its press is cancelled here and
        // not left held.
        if (buttonPointer_) pointerCancelled(*buttonPointer_);
        if (!delivering_) tilt_.releaseHeld();
        runLoop.suspend();
        suspendedAt_ = clock_->now();
        return;
    }
    // A script is input arriving over time, and none arrives in the background: its next
    // command stays as far ahead as it was, instead of firing in a burst on return.
    if (scriptDue_) {
        // Suspended at 10 s with a command due at 12 s and resumed at 40 s, away is 30 s and the
        // command is due at 42 s. The runner's own cursor has to move by the same amount, or its
        // next wait would end too early.
        const Nanoseconds away = std::max<Nanoseconds>(0, now - suspendedAt_);
        scriptRunner_->postpone(away);
        *scriptDue_ += away;
    }
    clock_->setNow(now);
    runLoop.resume();
}

Session::KeyOutcome Session::keyDown(Key key, KeyModifiers modifiers) {
    const Arrival arrival(*this);
    const std::optional<KeyAction> action =
        actionForKeyDown(key, modifiers, isPlaying() ? KeyContext::steering : KeyContext::menu);
    const bool forFrontEnd = action && (action->command == KeyCommand::toggleFullscreen ||
                                        action->command == KeyCommand::quit);
    // Returned before the input is recorded or counts as the person acting, so that going
    // fullscreen neither plays on nor takes over from a replay.
    if (forFrontEnd) return {true, false, action->command};
    personActs();
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::key);
        event.key = key;
        event.modifiers = modifiers;
        record(event);
    }
    if (paused_) {
        // Any key plays on, and only that; a tilt key is held all the same.
        if (action && action->command == KeyCommand::tilt && !delivering_) {
            tilt_.setKey(action->tiltKey, true);
        }
        playOn();
        return {true, true, std::nullopt};
    }
    // A key without an action has still been recorded above, since during a pause it would have
    // played on.
    if (!action) return {};
    return act(*action);
}

// Works during a pause too, so that a tilt key let go then is not still held when the game goes
// on.
void Session::keyUp(Key key) {
    // A key's release only ever lets go of a tilt, and the tilt is recorded as it is read.
    if (const std::optional<TiltKey> released = tiltKeyReleasedBy(key)) {
        tilt_.setKey(*released, false);
    }
}

Session::KeyOutcome Session::padButtonDown(PadButton button) {
    const Arrival arrival(*this);
    personActs();
    if (arrival.recorded()) {
        ReplayEvent event = inputEvent(ReplayEvent::Kind::pad);
        event.button = button;
        record(event);
    }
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
            // The outcome stays unchanged here: a tilt shows only once the game reads it.
            if (!delivering_) tilt_.setKey(action.tiltKey, true);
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
        if (replaying() && !replaySign_.empty()) {
            appendBotSign(next_, replaySign_);
        }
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
    if (!top || !steered || top->asAccelerometerDelegate() != steered) return false;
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
    status.scriptError = scriptError();
    status.replaying = replaying();
    status.replayError = replay_ ? replay_->error() : nullptr;
    status.recordingFailed = recordingFailed();
    status.seed = seed_;
    if (const Window* window = runtime_.keyWindow()) {
        if (const ViewController* top = window->topViewController())
            status.screen = top->className();
    }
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
    // The centre is given in the button's superview, so the origin of each view above it is added.
    // A centre of (30, 20) in a view at (10, 100), itself in one at (0, 0), becomes (40, 120).
    for (const View* v = button->superview(); v; v = v->superview()) {
        centre.x += v->frame().minX();
        centre.y += v->frame().minY();
    }
    return centre;
}

}  // namespace pomelo::platform
