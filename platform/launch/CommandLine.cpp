#include "platform/launch/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/ShownInput.h"

namespace pomelo::platform {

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
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const FrontEndFlag> frontEndFlags) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    auto fail = [&](std::string message) {
        parsed.error = CommandLineError{std::move(message)};
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Takes the flag's value from "--flag=value" or from the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        auto noValue = [&] { return !inlineValue; };

        const FrontEndFlag* own = nullptr;
        for (const FrontEndFlag& f : frontEndFlags) {
            if (f.name == flag) own = &f;
        }
        if (own) {
            std::string taken;
            if (!own->valueName.empty()) {
                const auto v = value();
                if (!v) return fail(flag + " needs a value");
                taken = *v;
            } else if (!noValue()) {
                return fail("unexpected value for " + shownInput(flag));
            }
            if (auto error = own->apply(taken)) return fail(flag + ": " + *error);
        } else if ((flag == "--help" || flag == "-h") && noValue()) {
            o.help = true;
        } else if (flag == "--version" && noValue()) {
            o.version = true;
        } else if (flag == "--headless" && noValue()) {
            o.headless = true;
        } else if (flag == "-") {
            o.script = "-";  // the script on standard input
        } else if (flag == "--log" && noValue()) {
            o.log = true;
        } else if (flag == "--seed") {
            const auto v = value();
            std::uint64_t seed = 0;
            if (!v) return fail("--seed needs a value");
            const char* end = v->data() + v->size();
            const auto result = std::from_chars(v->data(), end, seed);
            if (v->empty() || result.ec != std::errc() || result.ptr != end) {
                return fail("--seed: " + shownInput(*v) + " is not a seed (0 to " +
                            std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")");
            }
            o.seed = seed;
        } else if (flag == "--script") {
            const auto v = value();
            if (!v || v->empty())
                return fail("--script needs a file name, or - for standard input");
            o.script = *v;
        } else if (flag == "--tilt-file") {
            const auto v = value();
            if (!v || v->empty()) return fail("--tilt-file needs a file name");
            o.tiltFile = *v;
        } else if (flag == "--autoplay") {
            // The value is optional: "--autoplay hard" or "--autoplay=hard", and "--autoplay"
            // alone plays the default.
            if (inlineValue) {
                o.autoplay = *inlineValue;
            } else if (i + 1 < arguments.size() && !arguments[i + 1].empty() &&
                       arguments[i + 1][0] != '-') {
                o.autoplay = arguments[++i];
            } else {
                o.autoplay = "";
            }
        } else if (inlineValue) {
            return fail("unexpected value for " + shownInput(flag));
        } else {
            return fail("unknown option " + shownInput(flag));
        }
    }
    return parsed;
}

std::string usageText(const AppInfo& app, std::span<const FrontEndFlag> frontEndFlags,
                      std::string_view epilogue) {
    std::string text = "Usage: " + std::string(app.name) + " [OPTION]...\n" + app.summary + "\n\n";
    for (const FrontEndFlag& f : frontEndFlags) {
        text += helpLine(f.valueName.empty() ? f.name : f.name + " " + f.valueName, f.help);
    }
    text += helpLine("--seed N", "use seeded random numbers, for a repeatable game");
    text += helpLine("--tilt-file FILE",
                     "tilt from a recorded stream of samples: lines of\n'SECONDS X', X in g");
    text += helpLine("--script FILE", "play a script of timed inputs ('-' reads standard input)");
    if (app.makeBot) {
        text += helpLine("--autoplay [" + std::string(app.botChoices) + "]",
                         "let a bot play, as a player would; any input of yours\ntakes over "
                         "(headless: the script's waits set how long)");
    }
    text += helpLine("--log", "write what happens as JSON lines on standard output");
    text += helpLine("--headless",
                     "run without a window on simulated time, as fast as the\nmachine allows; "
                     "writes the log on standard output");
    text += helpLine("--help", "show this help and exit");
    text += helpLine("--version", "show the version and exit");
    if (!epilogue.empty()) text.append("\n").append(epilogue);
    return text;
}

std::string versionText(const AppInfo& app) {
    return std::string(app.name) + " " + app.version + "\n";
}

}  // namespace pomelo::platform
