/*
 * Reads a seed's text into either a number or a complaint, to which the flag's name can be added
 * separately.
 */
#include "platform/launch/SeedValue.h"

#include <limits>

#include "platform/NumberText.h"
#include "platform/ShownInput.h"

namespace pomelo::platform {

SeedValue readSeedValue(std::string_view text) {
    SeedValue read;
    if (const std::optional<std::uint64_t> seed = readInteger<std::uint64_t>(text)) {
        read.seed = *seed;
    } else {
        // The seed stays 0 here, which is also a valid seed, so only the complaint tells failure
        // from "0".
        read.complaint = shownInput(text) + " is not a seed (0 to " +
                         std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
    }
    return read;
}

std::string seedMessage(const std::string& complaint) {
    return std::string(kSeedFlag) + ": " + complaint;
}

}  // namespace pomelo::platform
