#include "platform/headless/HeadlessFrontEnd.h"

#include <unistd.h>

#include <algorithm>

#include "platform/ShownInput.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"
#include "platform/launch/LineStream.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::headless {

namespace {

// Simulated time: the clock is wherever the game's last step took it.
class HeadlessFrontEnd final : public FrontEnd {
  public:
    Nanoseconds now() const override { return now_; }
    void present(const DrawList&) override {}

    void setNow(Nanoseconds now) { now_ = now; }

  private:
    Nanoseconds now_ = 0;
};

SessionSettings sessionSettings(GameSettings& game, LineSink& log) {
    SessionSettings settings;
    settings.seed = game.seed;
    settings.log = &log;
    // Simulated time has no stalls to drop.
    settings.longestStep = 0;
    settings.recording = std::move(game.recording);
    settings.bot = std::move(game.bot);
    return settings;
}

}  // namespace

struct HeadlessGame::Parts {
    Parts(MainInterfaceLoader loader, LineSink& log, GameSettings& settings)
        : session(loader, frontEnd, sessionSettings(settings, log)),
          stop(std::move(settings.stop)) {}

    HeadlessFrontEnd frontEnd;
    Session session;
    std::function<bool()> stop;
};

HeadlessGame::HeadlessGame(MainInterfaceLoader loader, LineSink& log, GameSettings settings)
    : parts_(std::make_unique<Parts>(loader, log, settings)) {}

HeadlessGame::~HeadlessGame() = default;

bool HeadlessGame::run(ScriptCommand command) {
    Session& session = parts_->session;
    if (session.status().scriptError) return false;
    session.appendScript(std::move(command));
    while (const std::optional<Nanoseconds> next = session.scriptDeadline()) {
        // While timers fire, a long wait goes a simulated second at a time, so that a log
        // nobody reads stops the game soon; stepping in parts runs the same firings at the same
        // instants. With nothing due before it, it goes in one step.
        const Nanoseconds busy = session.nextDeadline().value_or(*next);
        const Nanoseconds to =
            std::min(*next, std::max(busy, session.now() + kNanosecondsPerSecond));
        parts_->frontEnd.setNow(to);
        session.step(to);
        if (parts_->stop && parts_->stop()) return false;
    }
    return session.status().scriptError == nullptr;
}

const ScriptError* HeadlessGame::error() const {
    return parts_->session.status().scriptError;
}

int play(std::vector<ScriptCommand> script, LineSink& log, std::optional<std::uint64_t> seed,
         MainInterfaceLoader loader, std::string& error) {
    GameSettings settings;
    settings.seed = seed;
    HeadlessGame game(loader, log, std::move(settings));
    for (ScriptCommand& command : script) {
        if (!game.run(std::move(command))) {
            error = "script " + game.error()->describe();
            return kExitBadInput;
        }
    }
    return kExitOk;
}

int run(const Options& options, const AppInfo& app) {
    std::optional<SteeringInputs> steering = loadSteeringInputs(options, app);
    if (!steering) return kExitBadInput;
    std::string error;
    const std::string scriptName = options.script.value_or("-");
    auto cannotRead = [&](const std::string& why) {
        reportError(app, cannotReadScript(scriptName, why));
        return kExitBadInput;
    };
    const int fd = openLineStream(scriptName, error);
    if (fd < 0) return cannotRead(error);
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() {
            if (fd != STDIN_FILENO) ::close(fd);
        }
    } closeAtEnd{fd};

    FileLineSink out(STDOUT_FILENO);
    GameSettings settings;
    settings.seed = options.seed;
    settings.recording = std::move(steering->recording);
    settings.bot = std::move(steering->bot);
    settings.stop = [&out] { return out.failed(); };
    HeadlessGame game(app.loader, out, std::move(settings));
    auto cannotWrite = [&] {
        reportError(app, "cannot write the log: " + out.error());
        return kExitCannotPlay;
    };

    ScriptParser parser;
    if (options.autoplay) parser.refuseInputs("with --autoplay the bot presses and tilts");
    LineStream lines(fd);
    for (TextLine line;;) {
        const LineStream::Status status = lines.next(line);
        if (status == LineStream::Status::end) break;
        if (status == LineStream::Status::failed) {
            if (!out.flush()) return cannotWrite();
            return cannotRead(lines.error());
        }
        ScriptCommand command;
        ScriptError failure;
        const bool parsed = parser.parse(line, command, failure);
        if (parsed) game.run(std::move(command));
        if (!out.flush()) return cannotWrite();
        if (!parsed || game.error()) {
            reportError(app, "script " + (parsed ? *game.error() : failure).describe());
            return kExitBadInput;
        }
    }
    return out.flush() ? kExitOk : cannotWrite();
}

}  // namespace pomelo::platform::headless
