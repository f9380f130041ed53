/*
 * Converts a 32-bit integer through a stack buffer that fits even -2147483648, eleven characters.
 */
#include "platform/Format.h"

#include <charconv>

namespace pomelo::platform {

std::string decimalText(std::int32_t value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, result.ptr};
}

}  // namespace pomelo::platform
