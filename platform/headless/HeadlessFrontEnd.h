#pragma once

// The headless front end: the real application on simulated time, driven by a script, as fast
// as the machine allows, writing the event log as JSON lines on standard output. Same seed and
// same script give the same log, byte for byte.
//
// Of the front-end contract (platform/launch/FrontEnd.h) it implements the clock (simulated:
// it jumps from one script deadline to the next) and the tilt (the script's tilt commands).
// It lacks a picture (present() draws nothing), taps (the script's press commands press buttons
// by their action), suspension, and any wait on the real clock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/LineSink.h"
#include "platform/launch/AppInfo.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/Script.h"

namespace pomelo::platform::headless {

// Returns the process's exit status: 0 when the script ran to its end, 2 for a bad script, 1
// when the log could not be written.
int run(const Options& options, const AppInfo& app);

// Plays `script` to its end, writing the log to `log`. Without a seed the random numbers come
// from the system. Returns 0, or 2 with `error` set when a command fails (a press of a button
// that is not shown).
int play(std::vector<ScriptCommand> script, LineSink& log, std::optional<std::uint64_t> seed,
         MainInterfaceLoader loader, std::string& error);

}  // namespace pomelo::platform::headless
