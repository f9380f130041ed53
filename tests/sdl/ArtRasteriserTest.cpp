// The worker that rasterises art ahead of need, on real SVG files.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sdl/ArtRasteriser.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

// A minute is far more than any of these images takes, on the slowest machine.
constexpr int kArrivesWithinMs = 60'000;

class ArtRasteriserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pomelo-art-test-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "icon");
        std::ofstream(dir_ / "solid.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
            << R"(<rect width="20" height="10" fill="#336699"/></svg>)";
        std::ofstream(dir_ / "icon" / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
            << R"(<circle cx="4" cy="4" r="3" fill="#ff0000"/></svg>)";
        // Many faint shapes over the whole image: a noticeable while to rasterise.
        std::ofstream slow(dir_ / "slow.svg");
        slow << R"(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="480">)";
        for (int i = 0; i < 500; ++i)
            slow << R"(<rect width="320" height="480" fill="#808080" fill-opacity="0.01"/>)";
        slow << "</svg>";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Takes the raster, waiting on the arrival descriptor as the window's loop does.
    static Raster takeWhenArrived(ArtRasteriser& art, const std::string& name, int width,
                                  int height) {
        while (true) {
            if (std::optional<Raster> raster = art.take(name, width, height)) return *raster;
            pollfd arrival{art.arrivalFd(), POLLIN, 0};
            if (poll(&arrival, 1, kArrivesWithinMs) != 1) {
                ADD_FAILURE() << name << " never arrived";
                return {};
            }
            EXPECT_TRUE(art.takeArrivals());
        }
    }

    fs::path dir_;
};

TEST_F(ArtRasteriserTest, HandsOverWhatWasRequestedOnceAndAsksAgainForASecondTake) {
    ArtRasteriser art(dir_);
    art.request({{"solid", 40, 20}, {"icon/dot", 16, 16}, {"solid", 40, 20}});
    EXPECT_EQ(art.held(), 2u);
    const Raster dot = takeWhenArrived(art, "icon/dot", 16, 16);
    ASSERT_TRUE(dot.surface);
    EXPECT_EQ(dot.surface->w, 16);
    EXPECT_FALSE(dot.opaque);
    const Raster solid = takeWhenArrived(art, "solid", 40, 20);
    ASSERT_TRUE(solid.surface);
    EXPECT_EQ(solid.surface->w, 40);
    EXPECT_EQ(solid.surface->h, 20);
    EXPECT_TRUE(solid.opaque);
    EXPECT_EQ(solid.surface->format->Amask, 0u);
    SDL_FreeSurface(dot.surface);
    SDL_FreeSurface(solid.surface);
    EXPECT_EQ(art.held(), 0u);

    // Taken already, or never asked for at that size: asked for now, not ready yet.
    EXPECT_FALSE(art.take("solid", 60, 30));
    const Raster again = takeWhenArrived(art, "solid", 60, 30);
    ASSERT_TRUE(again.surface);
    EXPECT_EQ(again.surface->w, 60);
    SDL_FreeSurface(again.surface);
}

TEST(RasteriseTest, AnOpaqueImageHasTheBytesOfSdlsOwnConversionWithoutAlpha) {
    // Every shade of a gradient, on an opaque ground.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
        R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#13579b"/>)"
        R"(<stop offset="1" stop-color="#fdb975"/></linearGradient></defs>)"
        R"(<rect width="30" height="20" fill="#ffffff"/>)"
        R"svg(<rect width="30" height="20" fill="url(#g)"/></svg>)svg";
    const Raster raster = rasterise(svg, 300, 200);
    ASSERT_TRUE(raster.surface);
    ASSERT_TRUE(raster.opaque);
    EXPECT_EQ(raster.surface->format->format, SDL_PIXELFORMAT_RGB888);

    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(data, 300, 200);
    SDL_RWclose(data);
    ASSERT_TRUE(loaded);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_TRUE(converted);
    ASSERT_EQ(converted->pitch, raster.surface->pitch);
    EXPECT_EQ(std::memcmp(converted->pixels, raster.surface->pixels,
                          static_cast<std::size_t>(converted->pitch) * 200),
              0);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
    SDL_FreeSurface(raster.surface);
}

TEST_F(ArtRasteriserTest, NeverWaitsForArtUnderWayAndSaysWhenItHasArrived) {
    ArtRasteriser art(dir_);
    art.request({{"slow", 320, 480}, {"solid", 20, 10}});
    EXPECT_FALSE(art.take("slow", 320, 480));
    // Only art a take() found missing wakes the taker: the solid was merely asked for.
    const Raster slow = takeWhenArrived(art, "slow", 320, 480);
    ASSERT_TRUE(slow.surface);
    EXPECT_EQ(slow.surface->h, 480);
    SDL_FreeSurface(slow.surface);
    const Raster solid = takeWhenArrived(art, "solid", 20, 10);
    ASSERT_TRUE(solid.surface);
    SDL_FreeSurface(solid.surface);
    EXPECT_FALSE(art.takeArrivals());
}

TEST_F(ArtRasteriserTest, ArtThatCannotBeDrawnComesBackEmptyAndDoesNotStopTheRest) {
    ArtRasteriser art(dir_);
    // Too large for any surface: SDL says why in storage of the worker thread's own, which
    // must go with the worker (the sanitizers' leak check sees it otherwise).
    constexpr int kHuge = 1 << 30;
    art.request({{"missing", 10, 10}, {"solid", kHuge, kHuge}, {"solid", 20, 10}});
    EXPECT_EQ(takeWhenArrived(art, "missing", 10, 10).surface, nullptr);
    EXPECT_EQ(takeWhenArrived(art, "solid", kHuge, kHuge).surface, nullptr);
    const Raster solid = takeWhenArrived(art, "solid", 20, 10);
    ASSERT_TRUE(solid.surface);
    SDL_FreeSurface(solid.surface);
}

TEST_F(ArtRasteriserTest, AReplacementLetsGoOfEverythingElseNotTakenYet) {
    ArtRasteriser art(dir_);
    // Three scales of the same art, as a resize asks for them, and one under way at the end.
    for (const int width : {20, 40, 60}) art.request({{"solid", width, width / 2}});
    art.request({{"slow", 320, 480}});
    EXPECT_FALSE(art.take("slow", 320, 480));
    EXPECT_EQ(art.held(), 4u);
    art.replace({{"solid", 40, 20}, {"solid", 80, 40}});
    EXPECT_EQ(art.held(), 2u);
    const Raster kept = takeWhenArrived(art, "solid", 40, 20);
    const Raster added = takeWhenArrived(art, "solid", 80, 40);
    ASSERT_TRUE(kept.surface && added.surface);
    SDL_FreeSurface(kept.surface);
    SDL_FreeSurface(added.surface);
    EXPECT_EQ(art.held(), 0u);
}

TEST_F(ArtRasteriserTest, AsksForThePicturesImagesAtThePixelSizeTheViewportDrawsThem) {
    ArtRasteriser art(dir_);
    DrawList pictures(2);
    pictures[0].kind = DrawCommand::Kind::image;
    pictures[0].rect = {{3.3f, 0}, {50, 5}};
    pictures[0].name = "solid";
    pictures[1].kind = DrawCommand::Kind::text;
    pictures[1].name = "solid";
    // The 320 x 480 screen at scale 2.
    requestArt(art, pictures, Viewport({320, 480}, 640, 960));
    // Text is not art: nothing else was asked for.
    EXPECT_EQ(art.held(), 1u);
    const Raster raster = takeWhenArrived(art, "solid", 100, 10);
    ASSERT_TRUE(raster.surface);
    SDL_FreeSurface(raster.surface);
}

}  // namespace
}  // namespace pomelo::platform::sdl
