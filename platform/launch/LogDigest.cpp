/*
 * Folds each log line into a running hash and line count before handing it on.
 */
#include "platform/launch/LogDigest.h"

namespace pomelo::platform {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t hashed(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

}  // namespace

void DigestingSink::writeLine(std::string_view line) {
    digest_.hash = hashed(hashed(digest_.hash, line), "\n");
    // The count before this line equals marked_ only for the first line after mark().
    if (digest_.lines++ == marked_) firstSinceMark_ = line;
    if (next_) next_->writeLine(line);
}

}  // namespace pomelo::platform
