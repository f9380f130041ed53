#pragma once

// The headless front end: the real application on simulated time, driven by a script, as fast
// as the machine allows, writing the event log as JSON lines on standard output. Same seed and
// same script give the same log, byte for byte.
//
// The script is read as a stream: each line runs as soon as it arrives, and the log is flushed
// after each command's output whenever the next command has not arrived yet, so that another
// program can drive the game through a pipe (read the log, answer with commands). A file gives
// the same log as the same lines through a pipe.
//
// With --record it writes a replay of what the script and the bot did (ReplayFormat.h); with
// --replay it plays one instead of a script, as fast as the machine allows, and writes the log
// that the recorded game wrote, byte for byte, whichever front end recorded it.
//
// Of the front-end contract (platform/launch/FrontEnd.h) it implements the clock (simulated:
// it jumps from one deadline to the next) and the tilt (the script's tilt commands, a recorded
// tilt from --tilt-file on simulated time, or a bot's). It lacks a picture (present() draws
// nothing), taps (the script's press commands press buttons by their action), suspension, and
// any wait on the real clock; a replay brings what it recorded of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bot.h"
#include "platform/LineSink.h"
#include "platform/launch/AppInfo.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/Script.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::headless {

// Returns the process's exit status: 0 when the script (or the replay) ran to its end, 2 for a
// bad script, flag, tilt file or replay, or a replay whose game went another way, 1 when the
// log or the replay being recorded could not be written. A read or write error stops the run
// at once, with one line on standard error. `quitRequested`, when given, is asked as the game
// runs and as it waits for the script: true ends the run there, as the end of the script would
// (a recording is closed properly).
int run(const Options& options, const AppInfo& app, std::function<bool()> quitRequested = {});

struct GameSettings {
    std::optional<std::uint64_t> seed;      // the system's random numbers when unset
    std::optional<RecordedTilt> recording;  // --tilt-file
    std::unique_ptr<Bot> bot;               // --autoplay
    std::optional<ReplayRecording> record;  // --record
    // Asked after every step; true stops the game where it is (a log nobody reads).
    std::function<bool()> stop;
};

// One application on simulated time, run a command at a time, its log (with the application's
// own lines that `attachLog` attaches) written to `log`.
class HeadlessGame {
  public:
    HeadlessGame(MainInterfaceLoader loader, ApplicationLogHook attachLog, LineSink& log,
                 GameSettings settings);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs `command` to its end (a wait, to the end of the wait). Returns false when it failed
    // (error() says why) or when `stop` said so.
    bool run(ScriptCommand command);
    // The failed command's error; null while the script runs well.
    const ScriptError* error() const;
    // Whether the replay being recorded could still be written; finishRecording() ends it.
    bool recordingFailed() const;
    bool finishRecording();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Plays `script` to its end, writing the log to `log`. Returns 0, or 2 with `error` set when a
// command fails (a press of a button that is not shown).
int play(std::vector<ScriptCommand> script, LineSink& log, std::optional<std::uint64_t> seed,
         MainInterfaceLoader loader, ApplicationLogHook attachLog, std::string& error);

}  // namespace pomelo::platform::headless
