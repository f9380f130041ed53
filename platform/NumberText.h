#pragma once

// Numbers as text, the one way every front end writes and reads them, so that a log written in
// the browser is byte for byte the log written on the desktop.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomelo::platform {

// The shortest decimal text that reads back as the same float ("189.9998", "5.1", "0.025");
// "null" for NaN and the infinities, which JSON cannot hold.
std::string shortestText(float value);

// The signed decimal text of a 32-bit integer, as "%d" and "%i" write it.
std::string decimalText(std::int32_t value);

// Reads the whole of `text` as std::from_chars reads a decimal integer of the type: digits,
// after a minus for a signed type, making a number the type holds ("42", "-7", "007"); nothing
// for anything else ("", "+1", " 1", "1.0", "-0" for an unsigned type, one past the largest).
// For int, std::int64_t and std::uint64_t.
template <typename Integer>
std::optional<Integer> readInteger(std::string_view text);

enum class NumberReading { ok, notANumber, outOfRange };

// Reads the whole of `text` as a decimal number ("1.5", "-2", "1e3"). A number too large or too
// small for a double (1e400, 1e-400) is outOfRange; "nan", "inf" and anything with trailing
// characters are notANumber. `out` is written only on ok.
NumberReading readNumber(std::string_view text, double& out);

// A double written so that it reads back with the very same bits: the shortest decimal that
// does ("0.5", "-0.12800000607967377"), or, for a value that is exactly a float, the float's
// shortest text and an "f" when that is shorter ("-0.128f"); "nan", "inf" and "-inf" for the
// rest. For samples that must come back exactly, such as a replay's tilt.
std::string exactText(double value);
// Reads what exactText writes; false for anything else.
bool readExact(std::string_view text, double& out);

}  // namespace pomelo::platform
