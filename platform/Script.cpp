/*
 * Turns script text into a list of commands and plays that list against an application on its
 * caller's clock. parseScript reads line by line and gives up at the first bad one, so a script
 * either parses whole or yields an error and no commands. ScriptPlayer::runDue then runs commands
 * until it meets a wait that is not over, and returns the instant at which to call it again. It
 * returns nothing once the commands run out or a press finds no button.
 */
#include "platform/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/EventLog.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace pomelo::platform {

namespace {

// A wait longer than this is surely a typo, and would overflow the clock soon after.
constexpr double kLongestWait = 1'000'000;

// Without a '#', find gives npos and substr keeps the whole line; 'press jump # go' gives {press,
// jump}, and a line of only a comment gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The whole word must be a number: '0.5g' stops short of the end and fails. from_chars accepts
// 'inf' and 'nan', so isfinite turns them away. `out` may have been written even when this returns
// false.
bool parseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

}  // namespace

std::string ScriptError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

ParsedScript parseScript(std::istream& in) {
    ParsedScript parsed;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        // Clearing the commands keeps the lines before the bad one from being played as half a
        // script.
        auto fail = [&](std::string message) {
            parsed.error = ScriptError{number, std::move(message)};
            parsed.commands.clear();
        };
        ScriptCommand command;
        command.line = number;
        const std::string& verb = w[0];
        if (verb == "press") {
            if (w.size() != 2) {
                fail("press takes one action name, such as 'press secondClick'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::press;
            command.action = w[1];
        } else if (verb == "tilt") {
            if (w.size() != 2 || !parseDouble(w[1], command.tilt)) {
                fail("tilt takes one number of g, such as 'tilt 0.5'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::tilt;
        } else if (verb == "wait") {
            double seconds = 0;
            // The word count is tested first, so w[1] is read only when it exists.
            if (w.size() != 2 || !parseDouble(w[1], seconds) || seconds < 0 ||
                seconds > kLongestWait) {
                fail("wait takes one number of seconds from 0 to 1000000, such as 'wait 1.5'");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::wait;
            // The bound above keeps this in range: 1000000 s is 10^15 ns, well within 64 bits.
            command.duration = nanosecondsFromSeconds(seconds);
        } else if (verb == "state") {
            if (w.size() != 1) {
                fail("state takes nothing after it");
                return parsed;
            }
            command.kind = ScriptCommand::Kind::state;
        } else {
            fail("unknown command '" + verb + "' (expected press, tilt, wait or state)");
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
                // next_ and cursor_ stay as they are, so the next call meets the same wait and
                // works out the same end.
                if (now < end) return end;
                // The wait's end, not `now`: with waits of 1 s and 0.5 s from 0, a player woken at
                // 1.2 s still ends the second at 1.5 s.
                cursor_ = end;
                break;
            }
            case ScriptCommand::Kind::press: {
                Window* window = application_.keyWindow();
                Button* button = window ? window->findButton(command.action) : nullptr;
                if (!button) {
                    const ViewController* top = window ? window->topViewController() : nullptr;
                    // next_ is not advanced, so it still points at the press that failed.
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
                // Called after setX, so that the handler finds the new tilt in place.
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
