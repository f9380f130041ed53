#pragma once

// A seed as the player gives it, on the command line (--seed N) or in the page's address
// (?seed=N): the digits of a number from 0 to 2^64 - 1, and nothing else. Kept apart from the
// command line's flag table so that the page reads a seed without carrying --help.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pomelo::platform {

inline constexpr std::string_view kSeedFlag = "--seed";

struct SeedValue {
    std::uint64_t seed = 0;
    // Why the text is not a seed, naming the text as given; nothing when it is one.
    std::optional<std::string> complaint;
};

SeedValue readSeedValue(std::string_view text);

// The one-line message for a seed that could not be read, as --seed gives it.
std::string seedMessage(const std::string& complaint);

}  // namespace pomelo::platform
