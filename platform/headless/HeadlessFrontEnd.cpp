#include "platform/headless/HeadlessFrontEnd.h"

#include <unistd.h>

#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::headless {

namespace {

class Headless final : public FrontEnd {
  public:
    Nanoseconds now() const override { return now_; }
    TiltSource* tiltSource() override { return nullptr; }
    void present(const DrawList&) override {}

    void setNow(Nanoseconds now) { now_ = now; }

  private:
    Nanoseconds now_ = 0;
};

}  // namespace

int play(std::vector<ScriptCommand> script, LineSink& log, std::optional<std::uint64_t> seed,
         MainInterfaceLoader loader, std::string& error) {
    Headless frontEnd;
    SessionSettings settings;
    settings.seed = seed;
    settings.script = std::move(script);
    settings.log = &log;
    // Simulated time has no stalls to drop.
    settings.longestStep = 0;
    Session session(loader, frontEnd, std::move(settings));
    while (const std::optional<Nanoseconds> next = session.scriptDeadline()) {
        frontEnd.setNow(*next);
        session.step(*next);
    }
    if (const auto& failure = session.scriptError()) {
        error = "script " + failure->describe();
        return kExitBadInput;
    }
    return kExitOk;
}

int run(const Options& options, const AppInfo& app) {
    std::string error;
    std::optional<std::vector<ScriptCommand>> script =
        loadScript(options.script.value_or("-"), error);
    if (!script) {
        reportError(app, error);
        return kExitBadInput;
    }
    FileLineSink out(STDOUT_FILENO);
    const int status = play(std::move(*script), out, options.seed, app.loader, error);
    if (!out.flush()) {
        reportError(app, "cannot write the log: " + out.error());
        return kExitCannotPlay;
    }
    if (status != kExitOk) reportError(app, error);
    return status;
}

}  // namespace pomelo::platform::headless
