#include "platform/launch/SeedValue.h"

#include <charconv>
#include <limits>

#include "platform/ShownInput.h"

namespace pomelo::platform {

SeedValue readSeedValue(std::string_view text) {
    SeedValue read;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, read.seed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        read.seed = 0;
        read.complaint = shownInput(text) + " is not a seed (0 to " +
                         std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
    }
    return read;
}

std::string seedMessage(const std::string& complaint) {
    return std::string(kSeedFlag) + ": " + complaint;
}

}  // namespace pomelo::platform
