/*
 * Checks the mapping between a 320 x 480 point screen and a window's pixels: first the picture's
 * scale and place, then points to pixels and back. The scale is the smaller of the window's two
 * ratios to the screen, and the space left over is split evenly into bars.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {
namespace {

constexpr Size kScreen{320, 480};

TEST(Viewport, FitsThePictureAtItsAspectRatioCentredBetweenBars) {
    struct Case {
        int width;
        int height;
        float scale;
        PixelRect picture;
    };
    // For 1920 x 1080 the ratios are 6 and 2.25, so the picture is 720 wide with bars of (1920 -
    // 720) / 2 = 600. A window without width gives scale 0 and an empty picture.
    const Case cases[] = {
        {320, 480, 1, {0, 0, 320, 480}},
        {640, 960, 2, {0, 0, 640, 960}},
        {1000, 480, 1, {340, 0, 320, 480}},        // bars left and right
        {320, 1000, 1, {0, 260, 320, 480}},        // bars above and below
        {1920, 1080, 2.25f, {600, 0, 720, 1080}},  // fullscreen on a wide display
        {0, 480, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Viewport viewport(kScreen, c.width, c.height);
        EXPECT_FLOAT_EQ(viewport.scale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(viewport.picture(), c.picture) << c.width << "x" << c.height;
    }
}

TEST(Viewport, MapsPointsToWholePixelsInsideThePicture) {
    const Viewport viewport(kScreen, 1000, 960);  // scale 2, bars of 180 pixels
    EXPECT_EQ(viewport.toPixels(makeRect(0, 0, 320, 480)), (PixelRect{180, 0, 640, 960}));
    EXPECT_EQ(viewport.toPixels(makeRect(0, 430, 320, 50)), (PixelRect{180, 860, 640, 100}));
    EXPECT_EQ(viewport.toPixels(makeRect(112, 361, 96, 48)), (PixelRect{404, 722, 192, 96}));
}

TEST(Viewport, AnImageMovingByFractionsOfAPointKeepsOnePixelSize) {
    const Viewport viewport(kScreen, 480, 720);  // scale 1.5
    // Each step is 0.15 pixel, so edges fall between pixels, yet the size must stay 36 * 1.5 = 54.
    for (float y = 0; y < 10; y += 0.1f) {
        const PixelRect r = viewport.toPixels(makeRect(2, y, 36, 36));
        EXPECT_EQ(r.width, 54) << y;
        EXPECT_EQ(r.height, 54) << y;
    }
}

TEST(Viewport, PointAtUndoesTheMappingAndFallsOutsideTheScreenOverABar) {
    const Viewport viewport(kScreen, 1000, 960);
    const Point p = viewport.pointAt(180 + 2 * 160.5f, 2 * 276.25f);
    EXPECT_FLOAT_EQ(p.x, 160.5f);
    EXPECT_FLOAT_EQ(p.y, 276.25f);
    // (100 - 180) / 2 is -40 points, left of the screen.
    const Point inBar = viewport.pointAt(100, 400);
    EXPECT_LT(inBar.x, 0);
}

}  // namespace
}  // namespace pomelo::platform::sdl
