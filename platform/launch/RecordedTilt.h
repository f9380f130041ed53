#pragma once

// A recorded stream of tilt samples, replayed on the game clock (--tilt-file).
//
// The file holds one sample a line, "SECONDS X": the time since launch at which the sample
// takes effect and the sideways tilt in g. '#' starts a comment; blank lines are skipped.
// Times never go backwards. The tilt is piecewise constant: each sample holds until the next
// one takes effect; before the first sample the device lies level.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace pomelo::platform {

struct TiltSample {
    Nanoseconds time = 0;
    double x = 0;
    friend bool operator==(const TiltSample&, const TiltSample&) = default;
};

struct TiltFileError {
    std::string file;
    int line = 0;  // 1-based; 0 when the file cannot be read at all
    std::string message;
    // "walk.tilt:3: ..." or "walk.tilt: ..."
    std::string describe() const;
};

struct ParsedTiltFile {
    std::vector<TiltSample> samples;
    std::optional<TiltFileError> error;
};

// `name` is only used to name the file in an error.
ParsedTiltFile parseTiltFile(std::string_view text, const std::string& name);
ParsedTiltFile readTiltFile(const std::string& path);

class RecordedTilt {
  public:
    // `samples` in the order parseTiltFile gives them: times never decreasing.
    explicit RecordedTilt(std::vector<TiltSample> samples) : samples_(std::move(samples)) {}

    // How many samples have taken effect by `now`: it grows by one each time the stream moves
    // on to a new sample, so a caller can tell that the recording "moved".
    std::size_t samplesTakenEffect(Nanoseconds now) const;
    // The tilt in force at `now`.
    double xAt(Nanoseconds now) const;
    // When the sample at `index` (below samplesTakenEffect) takes effect.
    Nanoseconds sampleTime(std::size_t index) const { return samples_[index].time; }

  private:
    std::vector<TiltSample> samples_;
};

}  // namespace pomelo::platform
