/*
 * Plays a replay on simulated time: the session names its next deadline, the clock jumps there and
 * the session steps, until no deadline is left or the log fails.
 */
#include "platform/headless/HeadlessReplay.h"

#include <unistd.h>

#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"

namespace pomelo::platform::headless {

void stepThroughReplay(Session& session, SimulatedFrontEnd& frontEnd,
                       const std::function<bool()>& stop) {
    while (const std::optional<Nanoseconds> due = session.replayDeadline()) {
        // The clock moves first, so that now() during the step agrees with the time passed to it.
        frontEnd.setNow(*due);
        session.step(*due);
        if (stop && stop()) return;
    }
}

int playReplay(ParsedReplay replay, const AppInfo& app) {
    // Declared before the session, which uses both the sink and the front end, so that they
    // outlive it.
    FileLineSink out(STDOUT_FILENO);
    SimulatedFrontEnd frontEnd;
    SessionSettings settings;
    settings.log = logTo(&out, app.attachLog);
    settings.longestStep = 0;  // the replay holds every gap that the recorded game dropped
    settings.replay = replayToPlay(std::move(replay));
    Session session(app.loader, frontEnd, std::move(settings));
    stepThroughReplay(session, frontEnd, [&out] { return out.failed(); });
    // Lines short of the sink's 64 KiB threshold are still buffered here; a failure to write them
    // outranks a replay error.
    if (!out.flush()) {
        reportError(app, "cannot write the log: " + out.error());
        return kExitCannotPlay;
    }
    if (const ScriptError* error = session.status().replayError) {
        reportError(app, "replay " + error->describe());
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace pomelo::platform::headless
