#include "platform/launch/CommandLine.h"

#include <algorithm>
#include <limits>

#include "platform/NumberText.h"
#include "platform/ShownInput.h"
#include "platform/launch/SeedValue.h"

namespace pomelo::platform {

namespace {

// A flag's complaint about its value; nothing when the value is taken.
using Complaint = std::optional<std::string>;

// How a flag takes its value.
enum class Takes {
    nothing,   // "--log"; "--log=1" is an error
    value,     // "--seed N" or "--seed=N"
    fileName,  // a value, and an empty one is as good as none
    // "--autoplay", "--autoplay hard" or "--autoplay=hard": the next argument is the value
    // unless it is empty or looks like a flag; without one the value is empty.
    optionalWord,
};

enum class Listing {
    always,
    withBot,  // only where the application has a bot, its value the bot's choices
};

// A flag every front end shares.
struct SharedFlag {
    std::string_view name;
    std::string_view valueName;  // "N", for --help
    Takes takes;
    Complaint (*apply)(Options& options, const std::string& value);
    std::string_view help;  // empty for a flag that --help leaves out (an alias, "-")
    Listing listing = Listing::always;
    std::string_view needs = "a value";  // what a missing value is called in its error
};

template <bool Options::*option>
Complaint turnOn(Options& options, const std::string&) {
    options.*option = true;
    return std::nullopt;
}

template <std::optional<std::string> Options::*option>
Complaint keep(Options& options, const std::string& value) {
    options.*option = value;
    return std::nullopt;
}

Complaint scriptOnStandardInput(Options& options, const std::string&) {
    options.script = "-";
    return std::nullopt;
}

Complaint readSeed(Options& options, const std::string& value) {
    SeedValue read = readSeedValue(value);
    if (read.complaint) return std::move(read.complaint);
    options.seed = read.seed;
    return std::nullopt;
}

// In the order --help lists them.
constexpr SharedFlag kSharedFlags[] = {
    {"--seed", "N", Takes::value, readSeed, "use seeded random numbers, for a repeatable game"},
    {"--tilt-file", "FILE", Takes::fileName, keep<&Options::tiltFile>,
     "tilt from a recorded stream of samples: lines of\n'SECONDS X', X in g", Listing::always,
     "a file name"},
    {"--script", "FILE", Takes::fileName, keep<&Options::script>,
     "play a script of timed inputs ('-' reads standard input)", Listing::always,
     "a file name, or - for standard input"},
    {"-", "", Takes::nothing, scriptOnStandardInput, ""},
    {"--autoplay", "", Takes::optionalWord, keep<&Options::autoplay>,
     "let a bot play, as a player would; any input of yours\ntakes over (headless: the "
     "script's waits set how long)",
     Listing::withBot},
    {"--record", "FILE", Takes::fileName, keep<&Options::record>,
     "write a replay of the game to FILE as it is played", Listing::always, "a file name"},
    {"--replay", "FILE", Takes::fileName, keep<&Options::replay>,
     "play a replay: headless, as fast as the machine allows;\nin the window, in real time, "
     "until you take over",
     Listing::always, "a file name"},
    {"--log", "", Takes::nothing, turnOn<&Options::log>,
     "write what happens as JSON lines on standard output"},
    {"--headless", "", Takes::nothing, turnOn<&Options::headless>,
     "run without a window on simulated time, as fast as the\nmachine allows; writes the log on "
     "standard output"},
    {"--help", "", Takes::nothing, turnOn<&Options::help>, "show this help and exit"},
    {"-h", "", Takes::nothing, turnOn<&Options::help>, ""},
    {"--version", "", Takes::nothing, turnOn<&Options::version>, "show the version and exit"},
};

// A row of the parser's table: a front end's flag or a shared one.
struct Flag {
    std::string_view name;
    Takes takes;
    std::string_view needs;
    std::function<Complaint(const std::string& value)> apply;
};

// The front end's flags first, so that one of them may stand in for a shared flag of its name.
std::vector<Flag> flagTable(Options& options, std::span<const FrontEndFlag> frontEndFlags) {
    std::vector<Flag> table;
    for (const FrontEndFlag& f : frontEndFlags) {
        table.push_back(
            {f.name, f.valueName.empty() ? Takes::nothing : Takes::value, "a value", f.apply});
    }
    for (const SharedFlag& f : kSharedFlags) {
        table.push_back(
            {f.name, f.takes, f.needs, [&options, apply = f.apply](const std::string& value) {
                 return apply(options, value);
             }});
    }
    return table;
}

std::string withValueName(std::string_view name, std::string_view valueName) {
    std::string shown(name);
    if (!valueName.empty()) shown.append(" ").append(valueName);
    return shown;
}

}  // namespace

std::string helpLine(std::string_view term, std::string_view description) {
    std::string out;
    std::string line = "  " + std::string(term);
    bool hasWords = false;  // whether `line` holds words of the description yet
    const auto endLine = [&] {
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
        line.assign(kHelpColumn, ' ');
        hasWords = false;
    };
    // Two spaces at least between a term and its description; a longer term has a line of its
    // own, so that every description starts in the same column.
    if (line.size() + 2 > kHelpColumn) endLine();
    line.resize(kHelpColumn, ' ');
    for (std::size_t i = 0; i <= description.size();) {
        const std::size_t end = std::min(description.find_first_of(" \n", i), description.size());
        const std::string_view word = description.substr(i, end - i);
        if (!word.empty()) {
            if (hasWords && line.size() + 1 + word.size() > kHelpWidth) endLine();
            if (hasWords) line += ' ';
            line += word;
            hasWords = true;
        }
        if (end < description.size() && description[end] == '\n' && hasWords) endLine();
        i = end + 1;
    }
    if (hasWords || out.empty()) endLine();
    return out;
}

std::optional<std::int64_t> wholeNumberWithin(std::string_view text, std::int64_t low,
                                              std::int64_t high) {
    const std::optional<std::int64_t> value = readInteger<std::int64_t>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const FrontEndFlag> frontEndFlags) {
    ParsedCommandLine parsed;
    const std::vector<Flag> table = flagTable(parsed.options, frontEndFlags);
    auto fail = [&](std::string message) {
        parsed.error = CommandLineError{std::move(message)};
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const Flag* flag = nullptr;
        for (const Flag& row : table) {
            if (row.name == name) {
                flag = &row;
                break;
            }
        }
        if (!flag) {
            return fail((inlineValue ? "unexpected value for " : "unknown option ") +
                        shownInput(name));
        }
        std::string value;
        switch (flag->takes) {
            case Takes::nothing:
                if (inlineValue) return fail("unexpected value for " + shownInput(name));
                break;
            case Takes::value:
            case Takes::fileName: {
                std::optional<std::string> given = inlineValue;
                if (!given && i + 1 < arguments.size()) given = arguments[++i];
                if (!given || (flag->takes == Takes::fileName && given->empty())) {
                    return fail(name + " needs " + std::string(flag->needs));
                }
                value = *given;
                break;
            }
            case Takes::optionalWord:
                if (inlineValue) {
                    value = *inlineValue;
                } else if (i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                           arguments[i + 1][0] != '-') {
                    value = arguments[++i];
                }
                break;
        }
        if (auto complaint = flag->apply(value)) return fail(name + ": " + *complaint);
    }
    return parsed;
}

std::string usageText(const AppInfo& app, std::span<const FrontEndFlag> frontEndFlags,
                      std::string_view epilogue) {
    std::string text = "Usage: " + std::string(app.name) + " [OPTION]...\n" + app.summary + "\n\n";
    for (const FrontEndFlag& f : frontEndFlags) {
        text += helpLine(withValueName(f.name, f.valueName), f.help);
    }
    for (const SharedFlag& f : kSharedFlags) {
        if (f.help.empty() || (f.listing == Listing::withBot && !app.makeBot)) continue;
        const std::string valueName = f.listing == Listing::withBot
                                          ? "[" + std::string(app.botChoices) + "]"
                                          : std::string(f.valueName);
        text += helpLine(withValueName(f.name, valueName), f.help);
    }
    if (!epilogue.empty()) text.append("\n").append(epilogue);
    return text;
}

std::string versionText(const AppInfo& app) {
    return std::string(app.name) + " " + app.version + "\n";
}

}  // namespace pomelo::platform
