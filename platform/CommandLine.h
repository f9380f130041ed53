#pragma once

// The command line of the desktop program, parsed once at start-up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pomelo::platform {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool log = false;                   // write the event log to stdout (always on when headless)
    std::optional<int> scale;           // window scale; unset means "fit the display"
    std::optional<std::uint64_t> seed;  // seeded random numbers instead of the system's
    std::optional<std::string> script;  // a script of timed inputs; "-" is standard input
    std::optional<std::string> tiltFile;
};

struct CommandLineError {
    std::string message;  // one line, naming the flag or value at fault
};

// Either the options or the reason they could not be read.
struct ParsedCommandLine {
    Options options;
    std::optional<CommandLineError> error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help, ending in a newline.
std::string usageText(const std::string& program);
std::string versionText();

}  // namespace pomelo::platform
