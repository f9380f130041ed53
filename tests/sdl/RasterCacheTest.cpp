// Rasters kept from one launch to the next, in a directory of the test's own.

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/ArtRasteriser.h"
#include "platform/sdl/RasterCache.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

// The rectangle covers the whole image, so its rasters are opaque; the circle in kDot leaves the
// corners clear, so its rasters are not. Tests need both to see the opaque flag survive.
const std::string kSolid = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect width="20" height="10" fill="#336699"/></svg>)";
const std::string kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                         R"(<circle cx="4" cy="4" r="3" fill="#ff0000"/></svg>)";

// Compares row by row, because a pitch may hold padding after the pixels and the two surfaces need
// not share one. Both must be non-null and use four bytes a pixel, which the row length takes for
// granted.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                        static_cast<const char*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("pomelo-raster-cache-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left. The directory is not made
        // here, so a test that puts files of its own in it creates it first.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(RasterCacheTest, GivesBackExactlyWhatWasStoredOpaqueOrNot) {
    const RasterCache cache(dir_ / "rasters");
    for (const auto& [name, svg, width, height] :
         {std::tuple{"solid", kSolid, 40, 20}, std::tuple{"icon/dot", kDot, 16, 16},
          std::tuple{"wide", kSolid, 60, 20}}) {
        const Raster made = rasterise(svg, width, height);
        ASSERT_NE(made.surface, nullptr);
        // The returned write takes effect only through commit(); dropping it would leave nothing
        // for the load below to find.
        cache.store(name, width, height, svg, made).commit();
        const std::optional<Raster> loaded = cache.load(name, width, height, svg);
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->opaque, made.opaque) << name;
        EXPECT_TRUE(samePixels(loaded->surface, made.surface)) << name;
        SDL_FreeSurface(loaded->surface);
        SDL_FreeSurface(made.surface);
    }
    // The slash in the name becomes a dash, so the raster lies directly in the cache directory and
    // needs no subdirectory.
    EXPECT_TRUE(fs::exists(dir_ / "rasters" / "icon-dot-16x16.raster"));
}

TEST_F(RasterCacheTest, AnythingThatDoesNotMatchNowIsAMiss) {
    const RasterCache cache(dir_);
    const Raster made = rasterise(kSolid, 40, 20);
    cache.store("solid", 40, 20, kSolid, made).commit();
    SDL_FreeSurface(made.surface);
    const fs::path file = dir_ / "solid-40x20.raster";
    const auto size = fs::file_size(file);

    // One more space draws the same picture, yet it counts as a change: the source text has to
    // match, not its look.
    EXPECT_FALSE(cache.load("solid", 40, 20, kSolid + " "))
        << "drawn from a source that has changed since";
    EXPECT_FALSE(cache.load("solid", 40, 21, kSolid)) << "another size";
    EXPECT_FALSE(cache.load("other", 40, 20, kSolid)) << "another image";

    // The name, size and source are right from here on, so only the state of the file itself can
    // cause the miss. One byte is missing first, then there are four too many, a whole pixel's
    // worth.
    fs::resize_file(file, size - 1);
    EXPECT_FALSE(cache.load("solid", 40, 20, kSolid)) << "a file cut short";
    fs::resize_file(file, size + 4);
    EXPECT_FALSE(cache.load("solid", 40, 20, kSolid)) << "a file with more than its pixels";
    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(cache.load("solid", 40, 20, kSolid)) << "a directory in its place";
    fs::remove(file);
    // Opening a pipe that has no writer normally blocks a reader, so this load has to return a
    // miss rather than hang.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(cache.load("solid", 40, 20, kSolid)) << "a named pipe in its place";
}

TEST_F(RasterCacheTest, AWriteNotCommittedLeavesNothingAndTheOldFileStands) {
    const RasterCache cache(dir_);
    const Raster first = rasterise(kSolid, 40, 20);
    cache.store("solid", 40, 20, kSolid, first).commit();
    {
        const Raster second = rasterise(kDot, 40, 20);
        // Same name and size as the first raster, so a commit would replace its file. The write is
        // dropped uncommitted at the closing brace, which is why the files are counted only after
        // it.
        const RasterCache::Written dropped = cache.store("solid", 40, 20, kDot, second);
        SDL_FreeSurface(second.surface);
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1) << "a half-written file was left behind";
    // Asking with the first source can hit only if the old file was neither replaced nor marked
    // with the new source.
    const std::optional<Raster> loaded = cache.load("solid", 40, 20, kSolid);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(samePixels(loaded->surface, first.surface));
    SDL_FreeSurface(loaded->surface);
    SDL_FreeSurface(first.surface);
}

TEST_F(RasterCacheTest, MakesRoomByRemovingTheLeastRecentlyUsedAndNothingElse) {
    fs::create_directories(dir_);
    const Raster made = rasterise(kSolid, 40, 20);
    // Measures the file of one raster instead of assuming a format, then removes the probe so that
    // it takes no room in the budget below.
    const auto size = [&] {
        RasterCache(dir_).store("probe", 40, 20, kSolid, made).commit();
        const auto bytes = fs::file_size(dir_ / "probe-40x20.raster");
        fs::remove(dir_ / "probe-40x20.raster");
        return bytes;
    }();
    // Room for two of the three.
    const RasterCache cache(dir_, 2 * size);
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    int age = 3;
    // Sets the ages apart explicitly, as writes this close together might share a timestamp: a is
    // 63 minutes old, b 62 and c 61. Without the load that follows, a would be the one to go.
    for (const char* name : {"a", "b", "c"}) {
        cache.store(name, 40, 20, kSolid, made).commit();
        fs::last_write_time(dir_ / (std::string(name) + "-40x20.raster"),
                            longAgo - std::chrono::minutes(age--));
    }
    SDL_FreeSurface(made.surface);
    // a, the oldest written, is used again: b is now the least recently used.
    const std::optional<Raster> used = cache.load("a", 40, 20, kSolid);
    ASSERT_TRUE(used);
    SDL_FreeSurface(used->surface);
    std::ofstream(dir_ / "notes.txt") << "not a raster";
    // Two unfinished writes that differ in age: the one an hour old is taken for abandoned and
    // removed, while the fresh one may still be in progress and has to stay.
    std::ofstream(dir_ / ".writing-old") << "cut short";
    fs::last_write_time(dir_ / ".writing-old", longAgo);
    std::ofstream(dir_ / ".writing-now") << "another window's, under way";

    // Three rasters stand against room for two, so one has to go. Naming c marks it as about to be
    // used, and a was just loaded, which leaves b.
    cache.makeRoomFor({{"c", 40, 20}});
    EXPECT_TRUE(fs::exists(dir_ / "a-40x20.raster"));
    EXPECT_FALSE(fs::exists(dir_ / "b-40x20.raster"));
    EXPECT_TRUE(fs::exists(dir_ / "c-40x20.raster")) << "the raster about to be used went";
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt")) << "a file the cache did not write went";
    EXPECT_FALSE(fs::exists(dir_ / ".writing-old"));
    EXPECT_TRUE(fs::exists(dir_ / ".writing-now"));
    // Within the budget, nothing more goes.
    cache.makeRoomFor({});
    // The two rasters left fill the budget exactly, so a full budget is not an overrun, and the
    // bytes of notes.txt do not count towards it.
    EXPECT_TRUE(fs::exists(dir_ / "a-40x20.raster"));
    EXPECT_TRUE(fs::exists(dir_ / "c-40x20.raster"));
}

TEST_F(RasterCacheTest, TheNextLaunchTakesItsArtFromTheCacheUntilTheArtChanges) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets);
    std::ofstream(assets / "solid.svg") << kSolid;
    const RasterCache cache(dir_ / "rasters");
    const std::vector<ArtRasteriser::Request> first{{"solid", 40, 20}};
    // One launch: a new rasteriser, with the cache attached before anything is requested. The
    // caller owns the returned surface. The count is per rasteriser, so it starts from zero each
    // time, and it is read before the rasteriser goes.
    const auto launch = [&](std::size_t& fromCache) {
        ArtRasteriser art(assets);
        art.keepAcrossLaunches(cache, first);
        art.request(first);
        while (true) {
            if (std::optional<Raster> raster = art.take("solid", 40, 20)) {
                fromCache = art.takenFromCache();
                return *raster;
            }
            pollfd arrival{art.arrivalFd(), POLLIN, 0};
            if (poll(&arrival, 1, 60'000) != 1) {
                ADD_FAILURE() << "the art never arrived";
                return Raster{};
            }
            art.takeArrivals();
        }
    };
    std::size_t fromCache = 0;
    const Raster made = launch(fromCache);
    EXPECT_EQ(fromCache, 0u);
    // This hits only if the first rasteriser had its raster committed to the cache by the time it
    // was destroyed.
    const Raster again = launch(fromCache);
    EXPECT_EQ(fromCache, 1u);
    ASSERT_NE(again.surface, nullptr);
    EXPECT_TRUE(samePixels(again.surface, made.surface));

    // The art is edited between two launches: drawn anew, in its new colour.
    std::ofstream(assets / "solid.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                        << R"(width="20" height="10"><rect width="20" )"
                                        << R"(height="10" fill="#993366"/></svg>)";
    // The name and size are unchanged, so the file of the old picture is still there; the changed
    // source alone has to turn it into a miss.
    const Raster edited = launch(fromCache);
    EXPECT_EQ(fromCache, 0u);
    ASSERT_NE(edited.surface, nullptr);
    EXPECT_FALSE(samePixels(edited.surface, made.surface));
    for (const Raster& r : {made, again, edited}) SDL_FreeSurface(r.surface);
}

// Polls `done` for up to a minute: the worker says nothing when art only went to the cache.
template <typename Done>
bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        // Gives up with false instead of failing the test, so each caller chooses whether to go
        // on. The condition is tried before the time is checked, so it gets at least one try.
        if (std::chrono::steady_clock::now() > until) return false;
        // With no descriptors, poll is just a sleep of 5 ms.
        poll(nullptr, 0, 5);
    }
    return true;
}

TEST_F(RasterCacheTest, ArtHeldOnDiskWaitsThereAndIsReadBackAtOnceOrMadeAgainWhenGone) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets);
    std::ofstream(assets / "solid.svg") << kSolid;
    std::ofstream(assets / "dot.svg") << kDot;
    const std::vector<ArtRasteriser::Request> soon{{"solid", 40, 20}, {"dot", 16, 16}};

    // Without a cache there is nowhere else to keep it: in memory, as any other.
    {
        ArtRasteriser art(assets);
        art.request(soon, ArtRasteriser::Held::onDisk);
        // Asking for onDisk is a preference: with no cache attached, both rasters end up in memory
        // and neither counts as waiting on disk.
        EXPECT_TRUE(eventually([&] { return art.readyInMemory() == 2; }));
        EXPECT_EQ(art.waitingOnDisk(), 0u);
    }

    const RasterCache cache(dir_ / "rasters");
    ArtRasteriser art(assets);
    art.keepAcrossLaunches(cache, {});
    art.request(soon, ArtRasteriser::Held::onDisk);
    ASSERT_TRUE(eventually([&] { return art.waitingOnDisk() == 2; }));
    EXPECT_EQ(art.readyInMemory(), 0u) << "art waiting on disk is held in memory too";
    // Art waiting on disk still counts as held until it is taken.
    EXPECT_EQ(art.held(), 2u);

    // A single take with no wait before it: the file has to be read within the call, not handed to
    // the worker.
    const std::optional<Raster> solid = art.take("solid", 40, 20);
    ASSERT_TRUE(solid) << "art waiting on disk was not read back at once";
    const Raster made = rasterise(kSolid, 40, 20);
    ASSERT_NE(solid->surface, nullptr);
    EXPECT_TRUE(samePixels(solid->surface, made.surface));
    EXPECT_EQ(solid->opaque, made.opaque);

    // Another window made room: the frame goes without it, and it is made again.
    fs::remove(dir_ / "rasters" / "dot-16x16.raster");
    // The rasteriser still believes the file is there, so this take is what discovers the loss. It
    // also matters for the poll below, since only art that a take found missing signals its
    // arrival.
    EXPECT_FALSE(art.take("dot", 16, 16));
    pollfd arrival{art.arrivalFd(), POLLIN, 0};
    ASSERT_EQ(poll(&arrival, 1, 60'000), 1) << "the art never arrived";
    const std::optional<Raster> dot = art.take("dot", 16, 16);
    ASSERT_TRUE(dot);
    EXPECT_NE(dot->surface, nullptr);
    EXPECT_EQ(art.held(), 0u);
    for (const Raster& r : {*solid, made, *dot}) SDL_FreeSurface(r.surface);
}

}  // namespace
}  // namespace pomelo::platform::sdl
