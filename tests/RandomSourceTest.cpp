#include <gtest/gtest.h>

#include <cstdint>

#include "platform/RandomSource.h"

namespace pomelo::platform {
namespace {

TEST(SeededRandom, SameSeedSameSequence) {
    SeededRandom a(7);
    SeededRandom b(7);
    SeededRandom c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto va = a.next();
        EXPECT_EQ(va, b.next());
        differs = differs || va != c.next();
    }
    EXPECT_TRUE(differs);
}

// The sequence that replays and seeded logs rely on, on every platform. The figures were worked
// out apart from this code, from O'Neill's reference algorithm (the same working gives
// pcg_basic's published demo output for its own seed 42 on stream 54).
TEST(SeededRandom, GivesTheReferencePcg32Sequence) {
    SeededRandom random(42);
    for (const std::uint32_t expected :
         {3270867926u, 1795671209u, 1924641435u, 1143034755u, 4121910957u, 1757328946u}) {
        EXPECT_EQ(random.next(), expected);
    }
}

}  // namespace
}  // namespace pomelo::platform
