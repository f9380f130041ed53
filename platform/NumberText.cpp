#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace pomelo::platform {

std::string shortestText(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, result.ptr};
}

NumberReading readNumber(std::string_view text, double& out) {
    if (text.empty()) return NumberReading::notANumber;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ptr != end) return NumberReading::notANumber;
    if (result.ec == std::errc::result_out_of_range) return NumberReading::outOfRange;
    if (result.ec != std::errc() || !std::isfinite(value)) return NumberReading::notANumber;
    out = value;
    return NumberReading::ok;
}

}  // namespace pomelo::platform
