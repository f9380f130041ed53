#include <gtest/gtest.h>

#include "platform/sdl/WindowScale.h"

namespace pomelo::platform::sdl {
namespace {

constexpr Size kScreen = makeSize(320, 480);

TEST(WindowScale, OpensAtTheLargestWholeScaleThatFitsWithItsFrameAndLowersOneThatDoesNot) {
    struct Case {
        Size usable;
        std::optional<int> asked;
        int scale;
        bool lowered;
    };
    const Case cases[] = {
        {{1920, 1080}, {}, 2, false},  // a 1080p display: 3x would be 1440 tall
        {{1920, 1080}, 3, 2, true},    // the README's own example
        {{1920, 1080}, 1, 1, false},
        {{3840, 2160}, {}, 4, false},  // a 4K display gets more than 2x
        {{3840, 2100}, 4, 4, false},
        {{2560, 1440}, {}, 2, false},  // 3x leaves no room for the title bar
        {{1024, 744}, {}, 1, false},
        {{1024, 744}, 2, 1, true},
        {{655, 2000}, {}, 1, false},  // 2x is 640 wide: no room for the borders
        {{656, 2000}, {}, 2, false},
        {{200, 200}, {}, 1, false},  // smaller than 1x: 1x all the same
        {{200, 200}, 1, 1, false},
    };
    for (const Case& c : cases) {
        const WindowScale chosen = chooseWindowScale(kScreen, c.usable, c.asked);
        EXPECT_EQ(chosen.scale, c.scale) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(chosen.lowered, c.lowered) << c.usable.width << "x" << c.usable.height;
    }
}

}  // namespace
}  // namespace pomelo::platform::sdl
