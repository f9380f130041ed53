// The worker that rasterises art ahead of need, on real SVG files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/ArtRasteriser.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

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
        std::ofstream(dir_ / "broken.svg") << "<svg width=\"5\" height=\"5\">";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ArtRasteriserTest, HandsOverWhatWasRequestedOnceAndNothingElse) {
    ArtRasteriser art(dir_);
    art.request({{"solid", 40, 20}, {"icon/dot", 16, 16}, {"solid", 40, 20}});
    // Taken in the opposite order: the later request jumps the queue.
    std::optional<Raster> dot = art.take("icon/dot", 16, 16);
    ASSERT_TRUE(dot && dot->surface);
    EXPECT_EQ(dot->surface->w, 16);
    EXPECT_FALSE(dot->opaque);
    std::optional<Raster> solid = art.take("solid", 40, 20);
    ASSERT_TRUE(solid && solid->surface);
    EXPECT_EQ(solid->surface->w, 40);
    EXPECT_EQ(solid->surface->h, 20);
    EXPECT_TRUE(solid->opaque);
    EXPECT_EQ(solid->surface->format->Amask, 0u);
    SDL_FreeSurface(dot->surface);
    SDL_FreeSurface(solid->surface);

    // Taken already, or never asked for at that size: the caller's to rasterise.
    EXPECT_FALSE(art.take("solid", 40, 20));
    EXPECT_FALSE(art.take("solid", 41, 20));
}

TEST_F(ArtRasteriserTest, ArtThatCannotBeDrawnComesBackEmptyAndDoesNotStopTheRest) {
    ArtRasteriser art(dir_);
    // Too large for any surface: SDL says why in storage of the worker thread's own, which
    // must go with the worker (the sanitizers' leak check sees it otherwise).
    constexpr int kHuge = 1 << 30;
    art.request({{"missing", 10, 10}, {"solid", kHuge, kHuge}, {"solid", 20, 10}});
    for (auto [name, size] : {std::pair{"missing", 10}, std::pair{"solid", kHuge}}) {
        std::optional<Raster> undrawable = art.take(name, size, size);
        ASSERT_TRUE(undrawable) << name;
        EXPECT_EQ(undrawable->surface, nullptr) << name;
    }
    std::optional<Raster> solid = art.take("solid", 20, 10);
    ASSERT_TRUE(solid && solid->surface);
    SDL_FreeSurface(solid->surface);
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
    std::optional<Raster> raster = art.take("solid", 100, 10);
    ASSERT_TRUE(raster && raster->surface);
    SDL_FreeSurface(raster->surface);
    // Text is not art; nothing else was asked for.
    EXPECT_FALSE(art.take("solid", 0, 0));
}

}  // namespace
}  // namespace pomelo::platform::sdl
