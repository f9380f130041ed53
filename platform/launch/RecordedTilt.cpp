/*
 * Reads a tilt recording into samples in time order and looks up the value in force at a given
 * time. readTiltFile loads the text and parseTiltFile checks it line by line, stopping at the
 * first bad one; a failure in either comes back in the result with no samples. RecordedTilt then
 * finds its place by binary search, which works only because the parser refuses a time that goes
 * backwards.
 */
#include "platform/launch/RecordedTilt.h"

#include <algorithm>

#include "platform/ShownInput.h"
#include "platform/launch/LineReader.h"
#include "platform/launch/TextFile.h"

namespace pomelo::platform {

namespace {

// Well past any real tilt in g, yet a typo such as "1e9" is caught rather than replayed.
constexpr double kLargestTilt = 16;
// Keeps time since launch far from overflowing the nanosecond clock.
constexpr double kLatestTime = 1'000'000;
// An hour of samples at 40 a second is about 2 MB.
constexpr std::size_t kLargestTiltFile = 64u << 20;

}  // namespace

std::string TiltFileError::describe() const {
    const std::string name = escapedInput(file);
    return line > 0 ? name + ":" + std::to_string(line) + ": " + message : name + ": " + message;
}

ParsedTiltFile parseTiltFile(std::string_view text, const std::string& name) {
    ParsedTiltFile parsed;
    LineReader reader(text);
    for (TextLine line; reader.next(line);) {
        const std::vector<std::string_view>& words = line.words;
        // The samples read so far are dropped, so a caller never gets half a recording beside an
        // error.
        auto fail = [&](std::string message) {
            parsed.samples.clear();
            parsed.error = TiltFileError{name, line.number, std::move(message)};
            return parsed;
        };
        if (line.tooLong) return fail(tooLongText());
        if (words.size() != 2) return fail("expected 'SECONDS X', such as '1.5 0.25'");
        const NumberCheck seconds = readNumberWithin(words[0], 0, kLatestTime);
        if (!seconds.ok) {
            return fail(
                numberProblemText(words[0], seconds, "a time in seconds", "from 0 to 1000000"));
        }
        const NumberCheck x = readNumberWithin(words[1], -kLargestTilt, kLargestTilt);
        if (!x.ok) return fail(numberProblemText(words[1], x, "a tilt in g", "from -16 to 16"));
        const Nanoseconds time = nanosecondsFromSeconds(seconds.value);
        // Equal times pass: of samples at 1 s, 2 s and 2 s, the last one holds from 2 s on.
        if (!parsed.samples.empty() && time < parsed.samples.back().time) {
            return fail("time " + shownInput(words[0]) + " is earlier than the sample before it");
        }
        parsed.samples.push_back({time, x.value});
    }
    return parsed;
}

ParsedTiltFile readTiltFile(const std::string& path) {
    const TextFile file = readTextFile(path, kLargestTiltFile);
    if (file.error) {
        ParsedTiltFile parsed;
        parsed.error = TiltFileError{path, 0, "cannot read: " + *file.error};
        return parsed;
    }
    return parseTiltFile(file.text, path);
}

// upper_bound finds the first sample later than `now`, so its index is the count of those at or
// before it: with samples at 1 s and 2 s, 0.5 s gives 0, 1 s gives 1 and 3 s gives 2.
std::size_t RecordedTilt::samplesTakenEffect(Nanoseconds now) const {
    const auto after =
        std::upper_bound(samples_.begin(), samples_.end(), now,
                         [](Nanoseconds t, const TiltSample& s) { return t < s.time; });
    return static_cast<std::size_t>(after - samples_.begin());
}

double RecordedTilt::xAt(Nanoseconds now) const {
    const std::size_t taken = samplesTakenEffect(now);
    return taken == 0 ? 0.0 : samples_[taken - 1].x;
}

}  // namespace pomelo::platform
