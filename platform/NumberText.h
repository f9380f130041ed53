#pragma once

// Numbers as text, the one way every front end writes and reads them, so that a log written in
// the browser is byte for byte the log written on the desktop.

#include <cstdint>
#include <string>
#include <string_view>

namespace pomelo::platform {

// The shortest decimal text that reads back as the same float ("189.9998", "5.1", "0.025");
// "null" for NaN and the infinities, which JSON cannot hold.
std::string shortestText(float value);

// The signed decimal text of a 32-bit integer, as "%d" and "%i" write it.
std::string decimalText(std::int32_t value);

enum class NumberReading { ok, notANumber, outOfRange };

// Reads the whole of `text` as a decimal number ("1.5", "-2", "1e3"). A number too large or too
// small for a double (1e400, 1e-400) is outOfRange; "nan", "inf" and anything with trailing
// characters are notANumber. `out` is written only on ok.
NumberReading readNumber(std::string_view text, double& out);

}  // namespace pomelo::platform
