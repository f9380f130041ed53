#pragma once

// The command line every front end shares, parsed once at start-up. A front end adds flags of
// its own (the desktop's --scale, say) as FrontEndFlags, which take part in parsing and --help.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/launch/AppInfo.h"

namespace pomelo::platform {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool log = false;                   // write the event log to stdout (always on when headless)
    std::optional<std::uint64_t> seed;  // seeded random numbers instead of the system's
    std::optional<std::string> script;  // a script of timed inputs; "-" is standard input
    std::optional<std::string> tiltFile;
    std::optional<std::string> autoplay;  // a bot plays; the value names what it plays ("" default)
    std::optional<std::string> record;    // where to write a replay of the game
    std::optional<std::string> replay;    // a replay to play
};

// A flag of one front end's own.
struct FrontEndFlag {
    std::string name;       // "--scale"
    std::string valueName;  // "N"; empty for a flag that takes no value
    std::string help;       // its --help text, broken into lines as helpLine breaks it
    // Takes the flag's value (empty for a flag without one); returns an error message, naming
    // what is wrong with the value, or nothing when it is taken.
    std::function<std::optional<std::string>(const std::string& value)> apply;
};

struct CommandLineError {
    std::string message;  // one line, naming the flag or value at fault
};

// Either the options or the reason they could not be read.
struct ParsedCommandLine {
    Options options;
    std::optional<CommandLineError> error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const FrontEndFlag> frontEndFlags = {});

// The text of --help, ending in a newline; `epilogue` (the front end's controls, say) follows
// the flags after a blank line.
std::string usageText(const AppInfo& app, std::span<const FrontEndFlag> frontEndFlags = {},
                      std::string_view epilogue = {});
std::string versionText(const AppInfo& app);

// --help's tables (the flags, and a front end's own: its controls, say) share one layout: a
// term two columns in, its description from kHelpColumn, no line past kHelpWidth.
inline constexpr std::size_t kHelpColumn = 22;
inline constexpr std::size_t kHelpWidth = 80;
// One row of such a table, ending in a newline. The description's words are broken into lines
// to keep within kHelpWidth (a newline in it breaks there too); a term too long for its column
// stands on a line of its own, its description under it. A single word wider than the column
// leaves is not broken.
std::string helpLine(std::string_view term, std::string_view description);

// A whole number within [low, high], for flags; nothing when `text` is not one.
std::optional<std::int64_t> wholeNumberWithin(std::string_view text, std::int64_t low,
                                              std::int64_t high);

}  // namespace pomelo::platform
