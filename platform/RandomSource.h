#pragma once

// Uniform unsigned 32-bit random numbers. Production draws from the operating system's entropy;
// tests and replays install a seeded source so that the same seed gives the same numbers.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pomelo::platform {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next() = 0;
};

// Reads the kernel's entropy in blocks, so that a draw is usually a copy from a buffer.
class SystemRandom final : public RandomSource {
  public:
    std::uint32_t next() override;

  private:
    void refill();
    std::array<std::uint32_t, 64> buffer_{};
    std::size_t used_ = buffer_.size();
};

// PCG32 (O'Neill): small, fast, statistically sound and identical on every platform. The
// numbers are those of his reference pcg_basic: pcg32_srandom_r(seed, 721347520444481703)
// (the stream whose increment is kIncrement), then pcg32_random_r for each draw.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint64_t seed);
    std::uint32_t next() override;

  private:
    std::uint64_t state_ = 0;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
};

// A seed drawn from the system's entropy, for a game that was given none but must be
// repeatable afterwards (a recorded one) or seeds more than one source.
std::uint64_t drawSeed();

}  // namespace pomelo::platform
