/*
 * Turns script text into commands and runs them against an application on a nanosecond clock. The
 * parser checks one line at a time and keeps the running total of the waits, so one parser has to
 * see a script's lines in order. The runner is given its application by start(), which must come
 * before runDue(). Each runDue() carries out what is due and returns the time to call again, or
 * nothing once the commands have run out or one has failed. More commands may be appended between
 * calls, which is how a stream is played.
 */
#include "platform/launch/Script.h"

#include <algorithm>
#include <limits>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ShownInput.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace pomelo::platform {

namespace {

// A wait longer than this is surely a typo.
constexpr double kLongestWait = 1'000'000;
// The waits together stay far enough inside the nanosecond clock that every timer's next
// deadline can still be added to it: about 126 years.
constexpr Nanoseconds kLatestScriptTime = 4'000'000'000 * kNanosecondsPerSecond;
// Tilts beyond any that a hand can give are still samples; the game clamps what they do.
constexpr double kAnyTilt = std::numeric_limits<double>::max();

}  // namespace

std::string ScriptError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

bool ScriptParser::parse(const TextLine& line, ScriptCommand& command, ScriptError& error) {
    const std::vector<std::string_view>& w = line.words;
    auto fail = [&](std::string message) {
        error = ScriptError{line.number, std::move(message)};
        return false;
    };
    if (line.tooLong) return fail(tooLongText());
    // Clears what an earlier line left, so a caller may reuse one command. After a failure it may
    // be partly filled and must not be run.
    command = ScriptCommand{};
    command.line = line.number;
    const std::string_view verb = w[0];
    // Where inputs are refused, wait and state still work, as neither acts on the game's controls.
    if ((verb == "press" || verb == "tilt") && inputsRefused_) {
        return fail(std::string(verb) + " is not allowed here: " + *inputsRefused_);
    }
    if (verb == "press") {
        if (w.size() != 2) return fail("press takes one action name, such as 'press secondClick'");
        command.kind = ScriptCommand::Kind::press;
        command.action = std::string(w[1]);
    } else if (verb == "tilt") {
        if (w.size() != 2) return fail("tilt takes one number of g, such as 'tilt 0.5'");
        const NumberCheck tilt = readNumberWithin(w[1], -kAnyTilt, kAnyTilt);
        if (!tilt.ok) {
            return fail("tilt: " + numberProblemText(w[1], tilt, "a number of g", ""));
        }
        command.kind = ScriptCommand::Kind::tilt;
        command.tilt = tilt.value;
    } else if (verb == "wait") {
        if (w.size() != 2) {
            return fail("wait takes one number of seconds from 0 to 1000000, such as 'wait 1.5'");
        }
        const NumberCheck seconds = readNumberWithin(w[1], 0, kLongestWait);
        if (!seconds.ok) {
            return fail("wait: " + numberProblemText(w[1], seconds, "a number of seconds",
                                                     "from 0 to 1000000"));
        }
        command.kind = ScriptCommand::Kind::wait;
        command.duration = nanosecondsFromSeconds(seconds.value);
        // Compares with what is left, so the sum is never formed beyond the limit. From a total of
        // 0, 4000 waits of 1000000 seconds fit exactly and one more is refused.
        if (command.duration > kLatestScriptTime - scriptTime_) {
            return fail("the waits add up to more than " +
                        std::to_string(kLatestScriptTime / kNanosecondsPerSecond) +
                        " seconds, past the end of the game's clock");
        }
        scriptTime_ += command.duration;
    } else if (verb == "state") {
        if (w.size() != 1) return fail("state takes nothing after it");
        command.kind = ScriptCommand::Kind::state;
    } else {
        return fail("unknown command " + shownInput(verb) +
                    " (expected press, tilt, wait or state)");
    }
    return true;
}

// Takes the parser by value, so the waits counted here do not add to the caller's own total.
ParsedScript parseScript(std::string_view text, ScriptParser parser) {
    ParsedScript parsed;
    LineReader reader(text);
    for (TextLine line; reader.next(line);) {
        ScriptCommand command;
        ScriptError error;
        if (!parser.parse(line, command, error)) {
            // All or nothing: the good lines before a bad one are dropped, so no part of the
            // script can run.
            parsed.commands.clear();
            parsed.error = std::move(error);
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

namespace {

class CommandRunner final : public ScriptRunner {
  public:
    explicit CommandRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

    // Either callback may be empty, and is then skipped.
    void start(Application& application, std::function<void(double x)> tilt,
               std::function<void(const ScriptCommand&)> ran) override {
        application_ = &application;
        tilt_ = std::move(tilt);
        ran_ = std::move(ran);
    }
    std::optional<Nanoseconds> runDue(Nanoseconds now) override;
    // Shifts the wait in progress and those after it. Before the first runDue() there is nothing
    // to shift, as the script's time begins with that call.
    void postpone(Nanoseconds by) override {
        if (cursor_) *cursor_ += by;
    }
    void append(ScriptCommand command) override;
    // Not final for a stream: append() makes it false again, unless an error has stopped the
    // runner for good.
    bool finished() const override { return next_ == commands_.size() || error_.has_value(); }
    const ScriptError* error() const override { return error_ ? &*error_ : nullptr; }

  private:
    // What is still to run is from `next_` on. What has run goes when a command is added, once
    // it is half of them all, so that a stream played for hours keeps no history.
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    // Not owned; it must outlive the runner's last runDue().
    Application* application_ = nullptr;
    std::function<void(double x)> tilt_;
    std::function<void(const ScriptCommand&)> ran_;
    // How far the script has got on the clock: where its last wait ended, not when it was last
    // woken. Empty until the first runDue().
    std::optional<Nanoseconds> cursor_;
    bool ranOut_ = false;
    std::optional<ScriptError> error_;
};

void CommandRunner::append(ScriptCommand command) {
    // With 10 commands of which 5 have run, those 5 go; with 4 run, 8 < 10 and nothing moves. No
    // more commands are shifted than are erased, which keeps long streams cheap.
    if (next_ * 2 >= commands_.size()) {
        commands_.erase(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(next_));
        next_ = 0;
    }
    commands_.push_back(std::move(command));
}

std::optional<Nanoseconds> CommandRunner::runDue(Nanoseconds now) {
    // Waits are laid end to end from where the script started, so that a runner woken late by
    // a real clock does not drift; but the time a stream's writer was quiet is no wait of the
    // script's.
    if (!cursor_ || ranOut_) cursor_ = std::max(cursor_.value_or(now), now);
    // Cleared only after the line above has used it. While a wait is pending it stays false, so a
    // late call leaves the cursor alone.
    ranOut_ = false;
    while (!finished()) {
        // Refers into `commands_`, which append() changes, so a callback run from this loop must
        // not append.
        const ScriptCommand& command = commands_[next_];
        switch (command.kind) {
            case ScriptCommand::Kind::wait: {
                const Nanoseconds end = *cursor_ + command.duration;
                // Leaves `next_` on the wait, so the next call tests the same one again.
                if (now < end) return end;
                // Moves to the planned end, not to `now`. From 10 s a wait of 1.5 woken at 11.6
                // sets 11.5, and a further wait of 1 ends at 12.5.
                cursor_ = end;
                break;
            }
            case ScriptCommand::Kind::press: {
                Window* window = application_->keyWindow();
                Button* button = window ? window->findButton(command.action) : nullptr;
                if (!button) {
                    const ViewController* top = window ? window->topViewController() : nullptr;
                    // Once set, this makes finished() true, so the commands after the failed press
                    // do not run.
                    error_ = ScriptError{command.line,
                                         "no shown button wired to " + shownInput(command.action) +
                                             " on " +
                                             std::string(top ? top->className() : "any screen")};
                    return std::nullopt;
                }
                // Told before the press, so that the listener hears of the command ahead of
                // anything the press sets off.
                if (ran_) ran_(command);
                button->press();
                break;
            }
            case ScriptCommand::Kind::tilt:
                if (tilt_) tilt_(command.tilt);
                break;
            case ScriptCommand::Kind::state:
                // Also told first, before the state is written.
                if (ran_) ran_(command);
                application_->writeState();
                break;
        }
        ++next_;
    }
    // Lets the next call start from its own time. If commands ran out at 5 s and a wait of 2 is
    // added and first run at 60 s, it ends at 62 s, not 7 s.
    ranOut_ = true;
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ScriptRunner> scriptRunner(std::vector<ScriptCommand> commands) {
    return std::make_unique<CommandRunner>(std::move(commands));
}

}  // namespace pomelo::platform
