#include "platform/RandomSource.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace pomelo::platform {

std::uint32_t SystemRandom::next() {
    if (used_ == buffer_.size()) refill();
    return buffer_[used_++];
}

void SystemRandom::refill() {
    // getentropy() serves at most 256 bytes a call; the buffer is exactly that. It only fails
    // when the system has no entropy source at all, where going on would mean fixed numbers.
    static_assert(sizeof(buffer_) <= 256);
    if (getentropy(buffer_.data(), sizeof(buffer_)) != 0) {
#ifndef __EMSCRIPTEN__
        // In a browser it never fails (with no crypto.getRandomValues, emscripten's aborts
        // itself), and perror would bring the C library's stdio and its table of error texts
        // into the page's download for nothing.
        std::perror("no entropy source");
#endif
        std::abort();
    }
    used_ = 0;
}

std::uint64_t drawSeed() {
    SystemRandom system;
    const std::uint64_t high = system.next();
    return high << 32 | system.next();
}

SeededRandom::SeededRandom(std::uint64_t seed) {
    // The reference seeding: step once, add the seed, step again.
    next();
    state_ += seed;
    next();
}

std::uint32_t SeededRandom::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31U));
}

}  // namespace pomelo::platform
