#pragma once

#include <cstdint>
#include <string>

namespace pomelo::platform {

// The signed decimal text of a 32-bit integer, as "%d" and "%i" write it.
std::string decimalText(std::int32_t value);

}  // namespace pomelo::platform
