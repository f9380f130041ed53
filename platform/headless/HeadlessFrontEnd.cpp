/*
 * Plays the game on simulated time, driven by script commands, and writes its log to a LineSink.
 * HeadlessGame::run() carries out one command by stepping the session from deadline to deadline
 * until the script has none left. play() feeds it a script already in memory; the free run()
 * serves the command line, reading and parsing one line at a time, or handing a replay over to
 * playReplay(). Once its game exists, the free run() returns only through finish(), which
 * completes a recording before the exit status is given.
 */
#include "platform/headless/HeadlessFrontEnd.h"

#include <unistd.h>

#include <algorithm>

#include "platform/ShownInput.h"
#include "platform/headless/HeadlessReplay.h"
#include "platform/headless/SimulatedFrontEnd.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"
#include "platform/launch/LineStream.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::headless {

namespace {

// Moves the recording, the bot and the replay target out of `game`; the stop hook stays behind for
// Parts to take afterwards.
SessionSettings sessionSettings(GameSettings& game, ApplicationLogHook attachLog, LineSink& log) {
    SessionSettings settings;
    settings.seed = game.seed;
    settings.log = logTo(&log, attachLog);
    // Simulated time has no stalls to drop.
    settings.longestStep = 0;
    settings.recording = std::move(game.recording);
    settings.bot = std::move(game.bot);
    if (game.record) settings.replay = replayToRecord(std::move(*game.record));
    return settings;
}

// Where --record writes, open for the whole run.
struct RecordFile {
    // The sink writes to fd, so it is flushed and destroyed before the descriptor is closed. With
    // nothing opened, fd is negative and there is nothing to close.
    ~RecordFile() {
        if (sink) sink->flush();
        sink.reset();
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    std::optional<FileLineSink> sink;
};

}  // namespace

struct HeadlessGame::Parts {
    Parts(MainInterfaceLoader loader, ApplicationLogHook attachLog, LineSink& log,
          GameSettings& settings)
        : session(loader, frontEnd, sessionSettings(settings, attachLog, log)),
          stop(std::move(settings.stop)) {}

    // Must stay declared before the session, whose constructor receives it: members are built in
    // this order and destroyed in reverse.
    SimulatedFrontEnd frontEnd;
    Session session;
    std::function<bool()> stop;
};

HeadlessGame::HeadlessGame(MainInterfaceLoader loader, ApplicationLogHook attachLog, LineSink& log,
                           GameSettings settings)
    : parts_(std::make_unique<Parts>(loader, attachLog, log, settings)) {}

HeadlessGame::~HeadlessGame() = default;

// False can mean a script error, a stop or a failed recording; callers tell them apart through
// error() and recordingFailed(). After a script error further commands are refused.
bool HeadlessGame::run(ScriptCommand command) {
    Session& session = parts_->session;
    if (session.scriptError()) return false;
    session.appendScript(std::move(command));
    while (const std::optional<Nanoseconds> next = session.scriptDeadline()) {
        // While timers fire, a long wait goes a simulated second at a time, so that a log
        // nobody reads stops the game soon; stepping in parts runs the same firings at the same
        // instants. With nothing due before it, it goes in one step.
        const Nanoseconds busy = session.nextDeadline().value_or(*next);
        // At 10 s with the script due at 15 s, a timer due at 10.1 s gives a step to 11 s; one due
        // at 13 s gives a step straight to 13 s; with no timer the step goes to 15 s.
        const Nanoseconds to =
            std::min(*next, std::max(busy, session.now() + kNanosecondsPerSecond));
        parts_->frontEnd.setNow(to);
        session.step(to);
        if (parts_->stop && parts_->stop()) return false;
        if (session.recordingFailed()) return false;
    }
    return session.scriptError() == nullptr;
}

const ScriptError* HeadlessGame::error() const {
    return parts_->session.scriptError();
}

bool HeadlessGame::recordingFailed() const {
    return parts_->session.recordingFailed();
}

bool HeadlessGame::finishRecording() {
    return parts_->session.finishRecording();
}

int play(std::vector<ScriptCommand> script, LineSink& log, std::optional<std::uint64_t> seed,
         MainInterfaceLoader loader, ApplicationLogHook attachLog, std::string& error) {
    GameSettings settings;
    settings.seed = seed;
    HeadlessGame game(loader, attachLog, log, std::move(settings));
    for (ScriptCommand& command : script) {
        // No stop hook or recording is set here, which leaves a script error as the reason for a
        // false, so error() has something to describe. `error` is written only in that case.
        if (!game.run(std::move(command))) {
            error = "script " + game.error()->describe();
            return kExitBadInput;
        }
    }
    return kExitOk;
}

int run(const Options& options, const AppInfo& app, std::function<bool()> quitRequested) {
    std::optional<SteeringInputs> steering = loadSteeringInputs(options, app);
    if (!steering) return kExitBadInput;
    // A replay brings its own input, so on this path neither the record file nor a script is
    // opened.
    if (steering->replay) return playReplay(std::move(*steering->replay), app);
    std::string error;
    // Declared before the game, and so destroyed after it, because the game's settings point at
    // the sink inside.
    RecordFile record;
    if (options.record) {
        // Opened ahead of the script, so that a path that cannot be written ends the run before
        // any command is read.
        record.fd = openRecordFile(*options.record, error);
        if (record.fd < 0) {
            reportError(app, error);
            return kExitCannotPlay;
        }
        record.sink.emplace(record.fd);
    }
    const std::string scriptName = options.script.value_or("-");
    auto cannotRead = [&](const std::string& why) {
        reportError(app, cannotReadScript(scriptName, why));
        return kExitBadInput;
    };
    const int fd = openLineStream(scriptName, error);
    if (fd < 0) return cannotRead(error);
    // Closes a script opened here but leaves standard input open. Its place before the game and
    // the line stream makes it run after both are gone.
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() {
            if (fd != STDIN_FILENO) ::close(fd);
        }
    } closeAtEnd{fd};

    FileLineSink out(STDOUT_FILENO);
    GameSettings settings;
    settings.seed = steering->seed;
    settings.recording = std::move(steering->recording);
    settings.bot = std::move(steering->bot);
    if (record.sink) {
        settings.record =
            ReplayRecording{&*record.sink, app.name, app.version, "recorded headless"};
    }
    // The hook may be empty, and calling an empty std::function throws.
    const auto quit = [&quitRequested] { return quitRequested && quitRequested(); };
    // Holds `out` and `quit` by reference; both are declared before the game and outlive it. A log
    // that fails thus also breaks off a long wait inside a command.
    settings.stop = [&out, &quit] { return out.failed() || quit(); };
    HeadlessGame game(app.loader, app.attachLog, out, std::move(settings));
    auto cannotWrite = [&] {
        reportError(app, "cannot write the log: " + out.error());
        return kExitCannotPlay;
    };
    // Whatever ends the run ends the replay being recorded with it, properly.
    auto finish = [&](int status) {
        // A recording that cannot be completed replaces whatever status the run had, even success.
        if (!record.sink || game.finishRecording()) return status;
        reportError(app, cannotWriteReplay(*options.record, record.sink->error()));
        return kExitCannotPlay;
    };

    ScriptParser parser;
    if (options.autoplay) parser.refuseInputs("with --autoplay the bot presses and tilts");
    LineStream lines(fd, LineStream::Blocking::wait, quit);
    for (TextLine line;;) {
        const LineStream::Status status = lines.next(line);
        if (status == LineStream::Status::end || quit()) break;
        if (status == LineStream::Status::failed) {
            // The log of the commands already played goes out first; if that fails too, the log's
            // error is the one reported.
            if (!out.flush()) return finish(cannotWrite());
            return finish(cannotRead(lines.error()));
        }
        ScriptCommand command;
        ScriptError failure;
        const bool parsed = parser.parse(line, command, failure);
        // The result is not needed: the checks below ask the game and quit() for the reason.
        if (parsed) game.run(std::move(command));
        // The log goes out before the stream waits for its next command, which its writer may
        // send only once it has read it; while the next command is already there, it waits for
        // a fuller buffer, as does a script read from a file. An error goes out at once.
        const bool waitsOnWriter = !lines.hasWholeLine() || !parsed || game.error() || quit();
        if (waitsOnWriter && !out.flush()) return finish(cannotWrite());
        if (game.recordingFailed()) return finish(kExitCannotPlay);
        // Tested before the script error, so a run asked to quit leaves by the ordinary end and
        // reports no error.
        if (quit()) break;
        if (!parsed || game.error()) {
            // A line that did not parse never reached the game, so its error is in `failure`;
            // otherwise the condition above ensures that game.error() is not null.
            reportError(app, "script " + (parsed ? *game.error() : failure).describe());
            return finish(kExitBadInput);
        }
    }
    // Output still buffered goes out here, and only if that succeeds does the run count as a
    // success.
    return finish(out.flush() ? kExitOk : cannotWrite());
}

}  // namespace pomelo::platform::headless
