#pragma once

// `pomelo --headless --replay FILE`: a replay played as fast as the machine allows, the log on
// standard output.

#include <functional>

#include "platform/headless/SimulatedFrontEnd.h"
#include "platform/launch/AppInfo.h"
#include "platform/launch/ReplayReader.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::headless {

// Steps `session`, which plays a replay, from one of its lines to the next, the timers between
// at their own deadlines, until the replay ends; `stop` is asked after each step.
void stepThroughReplay(Session& session, SimulatedFrontEnd& frontEnd,
                       const std::function<bool()>& stop = {});

// Plays `replay` to its end. Returns 0, 2 when the game went another way than the recorded
// one (said in one line on standard error), 1 when the log could not be written.
int playReplay(ParsedReplay replay, const AppInfo& app);

}  // namespace pomelo::platform::headless
