/*
 * Checks which layers of a picture are worth painting, given their rectangles, their opacity and
 * the visible area. Layers are listed from the bottom up, and the answer holds one flag per layer
 * in the same order.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Occlusion.h"

namespace pomelo::platform::sdl {
namespace {

constexpr PixelRect kScreen{0, 0, 640, 960};

TEST(Occlusion, ALayerWhollyUnderAnOpaqueLayerAboveItDoesNotShow) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        std::vector<bool> showing;
    };
    // Rectangles are x, y, width, height. The screen ends at x = 640, so a layer from 630 to 650
    // still shows 10 pixels, while one at 700 shows none. A layer from 600 to 700 is cut to 600 to
    // 640 first, which is why a cover 40 wide is enough to hide it.
    const Case cases[] = {
        {"the window's black and the paper under an opaque sky",
         {{kScreen, true}, {kScreen, true}, {kScreen, true}, {{10, 10, 50, 50}, false}},
         {false, false, true, true}},
        {"a see-through layer hides nothing", {{kScreen, true}, {kScreen, false}}, {true, true}},
        {"an opaque layer under a see-through one still shows",
         {{{0, 0, 100, 100}, true}, {{0, 0, 100, 100}, false}},
         {true, true}},
        {"partly covered still shows",
         {{{0, 0, 100, 100}, false}, {{50, 0, 100, 100}, true}},
         {true, true}},
        {"covered exactly, edge to edge",
         {{{20, 20, 100, 100}, false}, {{20, 20, 100, 100}, true}},
         {false, true}},
        {"covered by a layer that is itself hidden still counts: it is still painted over",
         {{{0, 0, 10, 10}, false}, {{0, 0, 20, 20}, true}, {kScreen, true}},
         {false, false, true}},
        {"beyond the visible area, or of no area",
         {{{700, 0, 10, 10}, false}, {{0, 0, 0, 10}, false}, {{630, 0, 20, 20}, false}},
         {false, false, true}},
        {"only the visible part needs covering",
         {{{600, 0, 100, 100}, false}, {{600, 0, 40, 100}, true}},
         {false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showingLayers(c.layers, kScreen), c.showing) << c.what;
    }
}

TEST(Occlusion, RectangleHelpers) {
    EXPECT_TRUE(contains({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_TRUE(contains({0, 0, 10, 10}, {2, 3, 4, 5}));
    // The inner rectangle ends at 2 + 9 = 11, one past the outer edge of 10.
    EXPECT_FALSE(contains({0, 0, 10, 10}, {2, 3, 9, 5}));
    EXPECT_FALSE(contains({0, 0, 10, 10}, {-1, 0, 5, 5}));
    // The overlap runs from 5 to 10 across and from 6 to 10 down, hence 5 by 4.
    EXPECT_EQ(intersection({0, 0, 10, 10}, {5, 6, 10, 10}), (PixelRect{5, 6, 5, 4}));
    EXPECT_EQ(intersection({0, 0, 10, 10}, {20, 0, 5, 5}).width, 0);
}

}  // namespace
}  // namespace pomelo::platform::sdl
