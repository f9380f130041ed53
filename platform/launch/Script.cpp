#include "platform/launch/Script.h"

#include <limits>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/EventLog.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/launch/LineReader.h"

namespace pomelo::platform {

namespace {

// A wait longer than this is surely a typo, and would overflow the clock soon after.
constexpr double kLongestWait = 1'000'000;
// Tilts beyond any that a hand can give are still samples; the game clamps what they do.
constexpr double kAnyTilt = std::numeric_limits<double>::max();

}  // namespace

std::string ScriptError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript parsed;
    LineReader reader(text);
    for (TextLine line; reader.next(line);) {
        const std::vector<std::string_view>& w = line.words;
        auto fail = [&](std::string message) {
            parsed.error = ScriptError{line.number, std::move(message)};
            parsed.commands.clear();
        };
        ScriptCommand command;
        command.line = line.number;
        const std::string_view verb = w[0];
        if (verb == "press") {
            if (w.size() != 2) {
                fail("press takes one action name, such as 'press secondClick'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::press;
            command.action = std::string(w[1]);
        } else if (verb == "tilt") {
            const NumberCheck tilt =
                w.size() == 2 ? readNumberWithin(w[1], -kAnyTilt, kAnyTilt) : NumberCheck{};
            if (!tilt.ok) {
                fail("tilt takes one number of g, such as 'tilt 0.5'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::tilt;
            command.tilt = tilt.value;
        } else if (verb == "wait") {
            const NumberCheck seconds =
                w.size() == 2 ? readNumberWithin(w[1], 0, kLongestWait) : NumberCheck{};
            if (!seconds.ok) {
                fail("wait takes one number of seconds from 0 to 1000000, such as 'wait 1.5'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::wait;
            command.duration = nanosecondsFromSeconds(seconds.value);
        } else if (verb == "state") {
            if (w.size() != 1) {
                fail("state takes nothing after it");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::state;
        } else {
            fail("unknown command '" + std::string(verb) +
                 "' (expected press, tilt, wait or state)");
            return parsed;
        }
        parsed.commands.push_back(std::move(command));
    }
    return parsed;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Application& application,
                           SettableTilt& tilt)
    : commands_(std::move(commands)), application_(application), tilt_(tilt) {}

std::optional<Nanoseconds> ScriptPlayer::runDue(Nanoseconds now) {
    // Waits are laid end to end from where the script started, so that a player woken late by
    // a real clock does not drift.
    if (!cursor_) cursor_ = now;
    while (!finished()) {
        const ScriptCommand& command = commands_[next_];
        switch (command.kind) {
            case ScriptCommand::Kind::wait: {
                const Nanoseconds end = *cursor_ + command.duration;
                if (now < end) return end;
                cursor_ = end;
                break;
            }
            case ScriptCommand::Kind::press: {
                Window* window = application_.keyWindow();
                Button* button = window ? window->findButton(command.action) : nullptr;
                if (!button) {
                    const ViewController* top = window ? window->topViewController() : nullptr;
                    error_ = ScriptError{command.line,
                                         "no shown button wired to '" + command.action + "' on " +
                                             std::string(top ? top->className() : "any screen")};
                    return std::nullopt;
                }
                button->press();
                break;
            }
            case ScriptCommand::Kind::tilt:
                tilt_.setX(command.tilt);
                if (onTilt_) onTilt_();
                break;
            case ScriptCommand::Kind::state:
                if (EventLog* log = application_.runtime().eventLog()) {
                    application_.mainInterface().logState(*log);
                }
                break;
        }
        ++next_;
    }
    return std::nullopt;
}

}  // namespace pomelo::platform
