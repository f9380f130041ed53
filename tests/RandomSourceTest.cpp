#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pomelo::platform
