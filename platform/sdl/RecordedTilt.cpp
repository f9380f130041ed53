/*
 * Parses a text of timed tilts into samples in time order, then answers which tilt holds at a
 * given time by binary search. Parsing stops at the first bad line and returns an error with no
 * samples, so a caller never gets part of a recording. The search relies on the order that parsing
 * enforces.
 */
#include "platform/sdl/RecordedTilt.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pomelo::platform::sdl {

namespace {

// Well past any real tilt, yet it keeps a typo such as "1e9" from flinging the cloud.
constexpr double kLargestTilt = 16;
// Keeps time since launch far from overflowing the nanosecond clock.
constexpr double kLatestTime = 1'000'000;

// The whole word has to be a number: "1.5s" stops short of the end and fails. from_chars also
// accepts "inf" and "nan", which the last test refuses.
bool parseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

}  // namespace

std::string TiltFileError::describe() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

ParsedTiltFile parseTiltFile(std::istream& in, const std::string& name) {
    ParsedTiltFile parsed;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Without a '#', find() gives npos and substr() keeps the whole line. Blank and comment
        // lines are skipped below but still counted.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;

        auto fail = [&](std::string message) {
            parsed.samples.clear();
            parsed.error = TiltFileError{name, number, std::move(message)};
            return parsed;
        };
        double seconds = 0;
        double x = 0;
        if (words.size() != 2) return fail("expected 'SECONDS X', such as '1.5 0.25'");
        if (!parseDouble(words[0], seconds) || seconds < 0 || seconds > kLatestTime) {
            return fail("'" + words[0] + "' is not a time in seconds from 0 to 1000000");
        }
        if (!parseDouble(words[1], x) || std::abs(x) > kLargestTilt) {
            return fail("'" + words[1] + "' is not a tilt in g from -16 to 16");
        }
        const Nanoseconds time = nanosecondsFromSeconds(seconds);
        // Equal times are allowed; the later line then wins in xAt().
        if (!parsed.samples.empty() && time < parsed.samples.back().time) {
            return fail("time " + words[0] + " is earlier than the sample before it");
        }
        parsed.samples.push_back({time, x});
    }
    // getline() also ends the loop at the end of the file, so only bad() tells a failed read from
    // a finished one.
    if (in.bad()) {
        parsed.samples.clear();
        parsed.error = TiltFileError{name, 0, "read error"};
    }
    return parsed;
}

ParsedTiltFile readTiltFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        ParsedTiltFile parsed;
        parsed.error = TiltFileError{path, 0, std::string("cannot read: ") + std::strerror(errno)};
        return parsed;
    }
    return parseTiltFile(file, path);
}

std::size_t RecordedTilt::samplesTakenEffect(Nanoseconds now) const {
    // Finds the first sample later than `now`. For samples at 0, 1, 1 and 2 s, asking at 1 s gives
    // 3.
    const auto after =
        std::upper_bound(samples_.begin(), samples_.end(), now,
                         [](Nanoseconds t, const TiltSample& s) { return t < s.time; });
    return static_cast<std::size_t>(after - samples_.begin());
}

double RecordedTilt::xAt(Nanoseconds now) const {
    const std::size_t taken = samplesTakenEffect(now);
    // The tilt is 0 before the first sample, then each value holds until the next one, without
    // blending, and the last holds for good.
    return taken == 0 ? 0.0 : samples_[taken - 1].x;
}

}  // namespace pomelo::platform::sdl
