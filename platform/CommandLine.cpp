/*
 * Turns the argument list into options in one pass from left to right, and builds the help and
 * version texts. The first argument that cannot be read ends the pass with a message naming it. A
 * flag given twice keeps its last value.
 */
#include "platform/CommandLine.h"

#include <charconv>

namespace pomelo::platform {

namespace {

// Accepts only text that is a number from first to last character. The conversion stops at the
// first character that does not fit, so "12x" converts to 12 but is refused because the end was
// not reached. Spaces, a leading plus and numbers too large for the type are refused too, as is a
// minus for an unsigned type.
template <typename Number>
bool parseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    // Returns a copy of the result with the error set, so a caller also gets the options read
    // before it and must check the error first.
    auto fail = [&](std::string message) {
        parsed.error = CommandLineError{std::move(message)};
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with two dashes are split, at the first equals sign:
        // "--tilt-file=a=b" gives the flag "--tilt-file" and the value "a=b", while "-h=1" stays
        // whole and ends as an unknown option.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Takes the flag's value from "--flag=value" or from the next argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            // Moving the loop's own index here keeps the value from being read as a flag on the
            // next turn, so this must be called once per flag at most. The argument is taken as it
            // stands, which lets "--script -" work.
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        // A plain switch given a value, such as "--log=1", fails this test and falls through to
        // the unexpected value error below.
        auto noValue = [&] { return !inlineValue; };

        if ((flag == "--help" || flag == "-h") && noValue()) {
            o.help = true;
        } else if (flag == "--version" && noValue()) {
            o.version = true;
        } else if (flag == "--headless" && noValue()) {
            o.headless = true;
        } else if (flag == "--fullscreen" && noValue()) {
            o.fullscreen = true;
        } else if (flag == "-") {
            o.script = "-";  // the script on standard input
        } else if (flag == "--log" && noValue()) {
            o.log = true;
        } else if (flag == "--scale") {
            const auto v = value();
            int scale = 0;
            if (!v) return fail("--scale needs a value");
            // The range is checked after the conversion, so "0" and "17" get the same message as
            // "big".
            if (!parseNumber(*v, scale) || scale < 1 || scale > 16) {
                return fail("--scale: '" + *v + "' is not a whole number from 1 to 16");
            }
            o.scale = scale;
        } else if (flag == "--seed") {
            const auto v = value();
            std::uint64_t seed = 0;
            if (!v) return fail("--seed needs a value");
            if (!parseNumber(*v, seed)) return fail("--seed: '" + *v + "' is not a whole number");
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
        } else if (inlineValue) {
            return fail("unexpected value for '" + flag + "'");
        } else {
            return fail("unknown option '" + flag + "'");
        }
    }
    return parsed;
}

std::string usageText(const std::string& program) {
    return "Usage: " + program +
           " [OPTION]...\n"
           "Pomelo: tilt to slide the cloud, catch the fruit, dodge the burrs.\n"
           "\n"
           "  --scale N         draw the 320x480 screen at N times (default: the largest\n"
           "                    whole scale that fits the display, 2 where it fits)\n"
           "  --fullscreen      start in fullscreen (F11 toggles it)\n"
           "  --seed N          use seeded random numbers, for a repeatable game\n"
           "  --tilt-file FILE  tilt from a recorded stream of samples: lines of\n"
           "                    'SECONDS X', X in g\n"
           "  --script FILE     play a script of timed inputs ('-' reads standard input)\n"
           "  --log             write what happens as JSON lines on standard output\n"
           "  --headless        run without a window on simulated time, as fast as the\n"
           "                    machine allows; writes the log on standard output\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n";
}

// The pieces join as adjacent literals, so the version macro must be a string literal.
std::string versionText() {
    return "pomelo " POMELO_VERSION "\n";
}

}  // namespace pomelo::platform
