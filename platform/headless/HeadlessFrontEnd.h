#pragma once

// The headless front end: the real application on a manual clock, driven by a script, as fast
// as the machine allows, writing the event log as JSON lines on standard output. Same seed and
// same script give the same log, byte for byte.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>

#include "platform/Application.h"
#include "platform/CommandLine.h"

namespace pomelo::platform::headless {

// Returns the process's exit status: 0 when the script ran to its end, 2 for a bad script.
int run(const Options& options, MainInterfaceLoader loader);

// The same on given streams: the log goes to `out`, messages to `err`. Without a seed the
// random numbers come from the system.
int play(std::istream& script, std::ostream& out, std::ostream& err,
         std::optional<std::uint64_t> seed, MainInterfaceLoader loader);

}  // namespace pomelo::platform::headless
