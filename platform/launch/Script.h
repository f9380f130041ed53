#pragma once

// Scripts of timed inputs, for tests, replays, bots and demos. One command a line:
//
//     # a comment; blank lines are skipped
//     press secondClick   press the shown button on the top screen wired to that action
//     tilt 0.5            the tilt reads 0.5 g from now on
//     wait 1.25           let 1.25 s pass; everything due up to and including its end runs
//     state               write a snapshot of the game to the log
//
// A ScriptRunner runs a parsed script against a launched application on any clock: on a manual
// clock as fast as the machine allows, or on the real clock beside a window. A session reaches
// it only through that interface, and only a launcher with a script makes one (scriptRunner), or
// a script streamed to the session (Session::appendScript), so that a program that never runs a
// script links none of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"
#include "platform/launch/LineReader.h"

namespace pomelo::platform {

class Application;

struct ScriptCommand {
    enum class Kind { press, tilt, wait, state };
    Kind kind = Kind::wait;
    int line = 0;
    std::string action;        // press
    double tilt = 0;           // tilt, in g
    Nanoseconds duration = 0;  // wait
};

struct ScriptError {
    int line = 0;  // 1-based; 0 when the error is not on a line (a file that cannot be read)
    std::string message;
    // "line 3: unknown command 'jump'"
    std::string describe() const;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

// Reads a script a line at a time, as a file or as a stream: it keeps the time the waits so far
// add up to, and refuses the wait that would take the script past the end of the clock.
class ScriptParser {
  public:
    // Makes press and tilt lines errors, giving `reason` (when a bot does the pressing).
    void refuseInputs(std::string reason) { inputsRefused_ = std::move(reason); }

    // Parses one line from a LineReader (one with words, or one too long). Returns false with
    // `error` set when the line is bad.
    bool parse(const TextLine& line, ScriptCommand& command, ScriptError& error);

  private:
    Nanoseconds scriptTime_ = 0;
    std::optional<std::string> inputsRefused_;
};

ParsedScript parseScript(std::string_view text, ScriptParser parser = {});

class ScriptRunner {
  public:
    ScriptRunner() = default;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;
    virtual ~ScriptRunner() = default;

    // The script runs against `application` from now on, once it has launched. `tilt` is told
    // of each tilt command as it runs, with the tilt in g; `ran` of each press and state command
    // that ran (a recording keeps them).
    virtual void start(Application& application, std::function<void(double x)> tilt,
                       std::function<void(const ScriptCommand&)> ran = {}) = 0;

    // Runs every command due at `now`: commands run one after another until a wait that ends
    // after `now`. Returns the instant the next command is due, or nullopt when the script has
    // finished or failed.
    virtual std::optional<Nanoseconds> runDue(Nanoseconds now) = 0;

    // Moves everything still to come `by` later, as if the script had been stopped that long.
    virtual void postpone(Nanoseconds by) = 0;

    // Adds a command after the last, for a script that arrives as a stream. A runner that had
    // run out of commands goes on from where its waits had taken it, or from the instant the
    // next runDue() is called if that is later (a real clock went on while the stream's writer
    // was quiet).
    virtual void append(ScriptCommand command) = 0;

    // Out of commands (for now, for a stream) or failed.
    virtual bool finished() const = 0;
    // Why a command failed; null while the script runs well.
    virtual const ScriptError* error() const = 0;
};

// A runner of `commands`, to be started on an application.
std::unique_ptr<ScriptRunner> scriptRunner(std::vector<ScriptCommand> commands);

}  // namespace pomelo::platform
