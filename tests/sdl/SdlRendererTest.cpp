// Draws into a software renderer on a memory surface: no display needed.

#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Classes/MainInterface.h"
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/launch/ControlsText.h"
#include "platform/launch/PauseSign.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SdlRenderer.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

// Draws lists of fills, images and words through SdlRenderer, then reads the pixels back from the
// surface in memory and compares them with expected colours and positions. The fixture builds an
// asset directory, a surface, an SDL renderer and an SdlRenderer in that order for each test, and
// takes them down in reverse. Tests add their own SVG files before the first draw that names them.
// Those about art that arrives later or about fonts build a second SdlRenderer on the same SDL
// renderer. The last test draws the same frames on a second surface as well, to compare partial
// repaints with full ones.
struct Rgb {
    int r, g, b;
    // An exact match: one step in one channel makes two colours differ, so inkBox counts the soft
    // edges of letters as ink too.
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// GoogleTest prints a failed comparison through this operator, so a mismatch reads as a colour and
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// Holds what a test draws with. Almost all expected pixels follow from viewport_: a point (x, y)
// lands at pixel (180 + 2x, 2y), so the screen covers columns 180 to 819 and the full height.
class SdlRendererTest : public ::testing::Test {
  protected:
    // A failed ASSERT leaves this method at once and skips the test body, but TearDown still runs.
    // The pointers it has not reached are then still null.
    void SetUp() override {
        const LocatedFonts fonts = locateFonts();
        ASSERT_TRUE(fonts.files) << fonts.error;
        // The test's name is part of the path, so the tests of this fixture do not share a
        // directory or each other's SVG files.
        assets_ = fs::temp_directory_path() /
                  ("pomelo-renderer-test-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets_);
        // Left half red, right half blue, in a 10 x 10 view box: stretched to whatever size.
        std::ofstream(assets_ / "halves.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
            << R"(<rect x="0" y="0" width="5" height="10" fill="#ff0000"/>)"
            << R"(<rect x="5" y="0" width="5" height="10" fill="#0000ff"/></svg>)";
        // Four bytes a pixel, which pixel() and the row comparison of the last test rely on.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1000, 960, 32, SDL_PIXELFORMAT_RGBA8888);
        ASSERT_NE(surface_, nullptr);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        renderer_.emplace(sdl_, assets_, *fonts.files);
    }

    // The order matters: renderer_ draws through sdl_ and holds its textures, and sdl_ draws into
    // surface_, so each goes before what it uses.
    void TearDown() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        fs::remove_all(assets_);
    }

    // Steps down by pitch, as a row may be longer than its pixels, and lets SDL unpack the value
    // by the surface's format. It does not check its arguments: x must be in 0 to 999 and y in 0
    // to 959. Alpha is dropped.
    Rgb pixel(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 value = 0;
        std::memcpy(&value, row + x * 4, 4);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
        return {r, g, b};
    }

    // The smallest box around the pixels that differ from `background` inside `area`.
    SDL_Rect inkBox(const SDL_Rect& area, Rgb background) const {
        // The minimums start past the far edges and the maximums at -1, so the first pixel of ink
        // sets all four.
        int minX = area.x + area.w, minY = area.y + area.h, maxX = -1, maxY = -1;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                if (pixel(x, y) == background) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        // maxX is still -1 when nothing differed, which gives a box of zeros; callers test for ink
        // by its width. The maximums are inclusive, hence the + 1: ink in columns 5 to 7 is 3
        // wide.
        return maxX < 0 ? SDL_Rect{0, 0, 0, 0}
                        : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }

    static DrawCommand fill(Rect rect, Color color) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::fill;
        c.rect = rect;
        c.color = color;
        return c;
    }
    // The name is that of an SVG file in assets_ without its extension: "halves" stands for
    // halves.svg.
    static DrawCommand image(Rect rect, std::string name) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.rect = rect;
        c.name = std::move(name);
        return c;
    }
    // The words travel in the command's name field, which holds the file's name for an image. The
    // size of 16 is in points, so 32 pixels at scale 2.
    static DrawCommand text(Rect rect, std::string words, TextAlignment alignment,
                            bool wraps = false) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.rect = rect;
        c.name = std::move(words);
        c.color = Color::rgb(0x000000);
        c.fontSize = 16;
        c.alignment = alignment;
        c.wraps = wraps;
        return c;
    }

    // 1000 x 960 pixels: the 320 x 480 screen at scale 2, between bars 180 pixels wide.
    const Viewport viewport_{{320, 480}, 1000, 960};
    fs::path assets_;
    // The fixture owns this and sdl_ as raw pointers; null means that SetUp did not get that far.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    // Optional because it can be built only once sdl_ exists, and must be gone before sdl_ is
    // destroyed.
    std::optional<SdlRenderer> renderer_;
};

// Later commands cover earlier ones. The samples sit on both sides of each edge: the dark strip
// starts at row 430 * 2 = 860, so row 859 is still paper, and the green fill is cut at column 820,
// so 810 is green and 830 black.
TEST_F(SdlRendererTest, FillsBackToFrontInsideThePictureWithBlackBars) {
    const DrawList list{fill(makeRect(0, 0, 320, 480), Color::rgb(0xfff8e7)),
                        fill(makeRect(0, 430, 320, 50), Color::rgb(0x2b2d42)),
                        // Overhangs the screen's right edge: clipped, the bar stays black.
                        fill(makeRect(300, 0, 100, 10), Color::rgb(0x00ff00)),
                        fill(makeRect(0, 100, 160, 20), Color::rgb(0x000000, 128))};
    renderer_->draw(list, viewport_);
    EXPECT_EQ(pixel(10, 500), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(990, 500), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixel(500, 500), (Rgb{0xff, 0xf8, 0xe7}));
    EXPECT_EQ(pixel(500, 959), (Rgb{0x2b, 0x2d, 0x42}));
    EXPECT_EQ(pixel(500, 859), (Rgb{0xff, 0xf8, 0xe7}));
    EXPECT_EQ(pixel(810, 5), (Rgb{0, 0xff, 0}));
    EXPECT_EQ(pixel(830, 5), (Rgb{0, 0, 0}));
    // Half-transparent black over the paper blends to half its brightness.
    const Rgb blended = pixel(200, 220);
    // Alpha 128 of 255 leaves 127/255 of the paper: 255 becomes about 127 and 231 about 115. The
    // margin of 2 allows for rounding.
    EXPECT_NEAR(blended.r, 0xff / 2, 2);
    EXPECT_NEAR(blended.b, 0xe7 / 2, 2);
}

// Counts textures to show that a second frame at the same scale adds none, and that a change of
// scale replaces the old one.
TEST_F(SdlRendererTest, RasterisesImagesAtTheirPixelSizeAndCachesEachSizeOnce) {
    const DrawList list{fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                        image(makeRect(10, 20, 100, 50), "halves")};
    renderer_->draw(list, viewport_);
    // 100 x 50 points are 200 x 100 pixels from (200, 40): red to x 299, blue from 300.
    EXPECT_EQ(pixel(201, 41), (Rgb{255, 0, 0}));
    // The samples keep clear of the edges themselves, where smoothing could mix two colours: the
    // image ends at column 399 and row 139, red meets blue at 300.
    EXPECT_EQ(pixel(298, 139), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(301, 41), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(398, 139), (Rgb{0, 0, 255}));
    EXPECT_EQ(pixel(401, 90), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(250, 141), (Rgb{255, 255, 255}));
    EXPECT_EQ(renderer_->textures().textureCount(), 1u);

    renderer_->draw(list, viewport_);
    EXPECT_EQ(renderer_->textures().textureCount(), 1u);
    // Scale 1 with bars of (500 - 320) / 2 = 90 pixels. The image now starts at (100, 20), so the
    // samples at 125 and 175 lie a quarter and three quarters of the way across it.
    const Viewport half({320, 480}, 500, 480);
    renderer_->draw(list, half);
    // The old scale's image goes after the first frame at the new one.
    EXPECT_EQ(renderer_->textures().textureCount(), 1u);
    EXPECT_EQ(pixel(90 + 10 + 25, 20 + 12), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(90 + 10 + 75, 20 + 12), (Rgb{0, 0, 255}));
}

TEST_F(SdlRendererTest, AFrameNeverWaitsForArtAndTheWholeNextOneShowsItOnceItHasArrived) {
    // Many faint red layers over a quarter of the screen: it cannot be ready as soon as it is
    // asked for, and tints the white paper red.
    {
        // The braces close the stream, so that the whole file is on disk before the rasteriser can
        // read it.
        std::ofstream slow(assets_ / "slow.svg");
        slow
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)";
        for (int i = 0; i < 300; ++i)
            slow << R"(<rect width="10" height="10" fill="#ff0000" fill-opacity="0.01"/>)";
        slow << "</svg>";
    }
    // Declared before the renderer, which keeps a pointer to it, and so destroyed after it.
    ArtRasteriser art(assets_);
    SdlRenderer renderer(sdl_, assets_, *locateFonts().files, Repaint::changed, &art);
    const DrawList list{fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                        image(makeRect(0, 0, 160, 240), "slow")};
    renderer.draw(list, viewport_);
    EXPECT_EQ(renderer.textures().imagesNotReady(), 1u);
    EXPECT_EQ(pixel(300, 200), (Rgb{255, 255, 255})) << "drawn without the image";

    // Waits on the descriptor, which becomes readable when art has arrived, for at most 60
    // seconds. poll returns 1 when it is readable and 0 when time runs out.
    pollfd arrival{renderer.artArrivalFd(), POLLIN, 0};
    ASSERT_EQ(poll(&arrival, 1, 60'000), 1) << "the image never arrived";
    EXPECT_TRUE(renderer.takeArrivedArt());
    // The same list: only a whole frame shows what the last one lacked.
    renderer.draw(list, viewport_);
    const Rgb tinted = pixel(300, 200);
    // 300 layers of one percent leave about 0.99^300, or 5 percent, of the white, so green would
    // be near 13 in exact arithmetic. The limit of 200 is far looser, as each layer may be rounded
    // to 8 bits. Red is full in both paper and layers and stays at 255.
    EXPECT_EQ(tinted.r, 255);
    EXPECT_LT(tinted.g, 200) << "the image is not there";
    // The list did not change, so by itself it would give nothing to repaint; the arrival of the
    // art must have asked for the whole frame.
    ASSERT_EQ(renderer.paintedInLastFrame().size(), 1u);
    EXPECT_EQ(renderer.paintedInLastFrame()[0], (PixelRect{0, 0, 1000, 960}));
}

TEST_F(SdlRendererTest, ScaleAfterScaleItHoldsTheArtOfOneAndABoundedSetOfFonts) {
    ArtRasteriser art(assets_);
    SdlRenderer renderer(sdl_, assets_, *locateFonts().files, Repaint::changed, &art);
    // Two images the game may draw; the frames draw one of them, and words.
    const DrawList mayDraw{image(makeRect(0, 0, 320, 480), "halves"),
                           image(makeRect(10, 20, 100, 50), "halves")};
    // Both entries name the same SVG at different sizes, so each scale can need two rasters of it.
    renderer.setArt(mayDraw, mayDraw);
    const DrawList list{fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                        image(makeRect(10, 20, 100, 50), "halves"),
                        text(makeRect(20, 100, 280, 60), "Pomelo", TextAlignment::left)};
    // A drag of the window's corner: a new scale each frame.
    for (int width = 320; width < 1000; width += 20)
        renderer.draw(list, Viewport({320, 480}, width, std::min(960, width * 3 / 2)));
    // The widths ran from 320 to 980 in steps of 20. Up to 640 each gave a new scale; beyond it
    // the height stays at 960 and only the bars widen. Had each scale's two rasters been kept, far
    // more than 2 would be held here.
    EXPECT_LE(art.held(), 2u) << "art of scales that are gone is still held";
    EXPECT_LE(renderer.textures().openFontCount(), TextureCache::kFontsKept);
    // The last frame's words still draw after the fonts of other sizes were closed.
    renderer.draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                   text(makeRect(20, 100, 280, 60), "Cloud", TextAlignment::left)},
                  viewport_);
    // The area is the text's rectangle in pixels at viewport_: 180 + 20 * 2 = 220 across and 100 *
    // 2 = 200 down.
    EXPECT_GT(inkBox({220, 200, 560, 120}, {255, 255, 255}).w, 0);
}

// Follows one image through its stages: wanted soon and kept on disk, then given to the renderer
// when its screen comes up, while the textures of the screen left behind are let go.
TEST_F(SdlRendererTest, TheNextScreensArtWaitsInTheCacheAndTheArtOfTheOneLeftGoesFirst) {
    std::ofstream(assets_ / "sky.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
        << R"(<rect width="10" height="10" fill="#00ff00"/></svg>)";
    ArtRasteriser art(assets_);
    // The cache lies inside assets_, so TearDown removes it with the rest and no run starts with
    // rasters from another.
    art.keepAcrossLaunches(RasterCache(assets_ / "rasters"), {});
    SdlRenderer renderer(sdl_, assets_, *locateFonts().files, Repaint::changed, &art);
    const DrawList menu{image(makeRect(0, 0, 320, 480), "halves"),
                        text(makeRect(20, 100, 280, 60), "Easy", TextAlignment::left)};
    const DrawList game{image(makeRect(0, 0, 320, 480), "sky")};
    // The menu, drawn once its art is in; the game is one press away.
    renderer.draw(menu, viewport_);
    // The first list is the art to have at hand, the second the part of it that the present screen
    // shows. The sky is only in the first, and so it ends up waiting on disk.
    renderer.setArt({menu[0], game[0]}, {menu[0]});
    pollfd arrival{renderer.artArrivalFd(), POLLIN, 0};
    ASSERT_EQ(poll(&arrival, 1, 60'000), 1) << "the menu's art never arrived";
    renderer.takeArrivedArt();
    renderer.draw(menu, viewport_);
    EXPECT_EQ(pixel(300, 200), (Rgb{255, 0, 0}));
    // One texture for the backdrop and one for the word "Easy".
    EXPECT_EQ(renderer.textures().textureCount(), 2u);
    // The sky reaches the disk cache at no fixed time, so the test asks every 5 milliseconds for
    // up to a minute; poll with no descriptors is just a sleep. The ASSERT after the loop tells
    // success from running out of time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (art.waitingOnDisk() != 1 && std::chrono::steady_clock::now() < until)
        poll(nullptr, 0, 5);
    ASSERT_EQ(art.waitingOnDisk(), 1u) << "the game's art is not in the cache";
    // The menu's raster has become a texture and the sky's is on disk, so neither is still held in
    // memory.
    EXPECT_EQ(art.readyInMemory(), 0u);

    // The press: the game's art is given before its first frame, and the menu's texture goes.
    renderer.setArt({game[0]}, {game[0]});
    EXPECT_EQ(renderer.textures().textureCount(), 1u) << "the menu's backdrop is still held";
    // The menu's first frame was drawn before its art had arrived, so the count need not be zero
    // here. What matters is that the game's frame does not add to it.
    const std::size_t notReady = renderer.textures().imagesNotReady();
    renderer.draw(game, viewport_);
    EXPECT_EQ(renderer.textures().imagesNotReady(), notReady) << "the game's frame lacked art";
    EXPECT_EQ(pixel(300, 200), (Rgb{0, 255, 0}));
    // The sky itself needs a texture now, so a count of one leaves no room for the menu's words.
    EXPECT_EQ(renderer.textures().textureCount(), 1u) << "the menu's words are still held";
}

// Hue in degrees, saturation and lightness from 0 to 1, as HSL measures them.
struct Hsl {
    double hue, saturation, lightness;
};

// For the orange (255, 140, 66): the chroma is 189/255, the hue 74/189 * 60 = 23.5 degrees, the
// lightness 0.63 and the saturation 1.
Hsl hsl(Rgb c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double lightness = (high + low) / 2, chroma = high - low;
    // Greys have no hue, and the divisions below would be by zero. Black and white leave here too,
    // so the divisor for the saturation is never zero.
    if (chroma == 0) return {0, 0, lightness};
    double hue = high == r   ? (g - b) / chroma
                 : high == g ? 2 + (b - r) / chroma
                             : 4 + (r - g) / chroma;
    // A red with more blue than green gives a negative hue; adding 360 before the remainder brings
    // -10 to 350.
    hue = std::fmod(hue * 60 + 360, 360);
    return {hue, chroma / (1 - std::abs(2 * lightness - 1)), lightness};
}

TEST_F(SdlRendererTest, APressedImageIsDrawnDarkerInItsOwnColourNotDulledTowardsGrey) {
    // Stripes of the orange button's own colours (its highlight, face and rim), a red and a
    // grey. Pressed, each must keep its hue and its strength, only darker: multiplied by a
    // grey instead, the orange goes muddy brown.
    const Rgb stripes[] = {{0xff, 0xa4, 0x63},
                           {0xff, 0x8c, 0x42},
                           {0xe0, 0x6a, 0x1f},
                           {0xff, 0x00, 0x00},
                           {0x80, 0x80, 0x80}};
    std::ofstream svg(assets_ / "stripes.svg");
    svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="10" viewBox="0 0 50 10">)";
    for (int i = 0; i < 5; ++i) {
        // Room for "#rrggbb", seven characters, and the terminating zero.
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", stripes[i].r, stripes[i].g, stripes[i].b);
        svg << "<rect x=\"" << i * 10 << R"(" y="0" width="10" height="10" fill=")" << fill
            << R"("/>)";
    }
    svg << "</svg>";
    // Closed by hand because the stream lives to the end of the test, and the draw below needs the
    // complete file.
    svg.close();
    DrawCommand pressed = image(makeRect(10, 20, 250, 50), "stripes");
    pressed.lightness = 0.8f;
    renderer_->draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)), pressed,
                     image(makeRect(10, 100, 250, 50), "stripes")},
                    viewport_);
    // Each stripe is 50 points, 100 pixels wide, from x = 200; pressed at y = 90, as it is at
    // y = 250.
    for (int i = 0; i < 5; ++i) {
        const int x = 250 + 100 * i;
        EXPECT_EQ(pixel(x, 250), stripes[i]) << "the same image elsewhere stays as it is";
        // For the orange face, lightness alone would not tell the two ways of darkening apart.
        // Multiplied by 0.8 it becomes (204, 112, 53), with the right lightness of 0.50 but a
        // saturation of only 0.6. Keeping hue and saturation gives about (255, 101, 2).
        const Hsl before = hsl(stripes[i]);
        const Hsl after = hsl(pixel(x, 90));
        EXPECT_NEAR(after.hue, before.hue, 1.5) << stripes[i] << " pressed is " << pixel(x, 90);
        EXPECT_NEAR(after.saturation, before.saturation, 0.02)
            << stripes[i] << " pressed is " << pixel(x, 90);
        EXPECT_NEAR(after.lightness, 0.8 * before.lightness, 0.01)
            << stripes[i] << " pressed is " << pixel(x, 90);
    }
}

TEST_F(SdlRendererTest, ThePauseSignsBandHidesWhatLiesUnderItAndTheVeilDoesNot) {
    // The sign over two pictures as unlike as can be, one of them the Start button's orange:
    // the band, words and all, comes out the same; the dimmed picture around it does not.
    const auto paused = [&](Color under) {
        DrawList picture{fill(makeRect(0, 0, 320, 480), under)};
        appendPauseSign(picture, "Click or press a key to play on");
        renderer_->draw(picture, viewport_);
        // Keeps the 640 columns of the screen and leaves out the bars, which are black in both
        // pictures. Row y therefore starts at index y * 640.
        std::vector<Rgb> pixels;
        for (int y = 0; y < surface_->h; ++y) {
            for (int x = 180; x < 820; ++x) pixels.push_back(pixel(x, y));
        }
        return pixels;
    };
    const std::vector<Rgb> overOrange = paused(Color::rgb(0xff8c42));
    const std::vector<Rgb> overWhite = paused(Color::rgb(0xffffff));
    // At scale 2 the band's 150 points from y = 160 are the rows 320 to 619.
    const auto differingRows = [&](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y) {
            const auto row = static_cast<std::ptrdiff_t>(y) * 640;
            // Adds one for a row in which at least one pixel differs between the two pictures.
            rows += !std::equal(overOrange.begin() + row, overOrange.begin() + row + 640,
                                overWhite.begin() + row);
        }
        return rows;
    };
    // The three ranges cover all 960 rows: none of the band's 300 may differ, and each of the 320
    // above and 340 below must.
    EXPECT_EQ(differingRows(320, 620), 0) << "rows of the band that let the picture through";
    EXPECT_EQ(differingRows(0, 320), 320) << "the picture stays in view above the band";
    EXPECT_EQ(differingRows(620, 960), 340) << "and below it";
}

TEST_F(SdlRendererTest, EveryScreensWordsStayInsideTheirBoxesWithEitherFrontEndsControls) {
    // Each text alone on magenta, a colour no text has, at the desktop's fonts: its ink must
    // keep to its rectangle, or it runs into the words and art around it (the About screen's
    // controls are the longest).
    const Rgb magenta{255, 0, 255};
    for (const std::string_view controls :
         {desktopControlsForPlayers(), browserControlsForPlayers()}) {
        // A manual clock and a fixed seed keep real time and chance out of the screens. Each kind
        // of controls gets a runtime and an application of its own.
        Runtime runtime(std::make_unique<ManualClock>(), std::make_unique<SeededRandom>(0));
        runtime.setControlsDescription(std::string(controls));
        Application application(runtime, &loadMainInterface);
        for (ViewController* screen : application.mainInterface().screens()) {
            DrawList picture;
            screen->view().appendDrawCommands(picture, {0, 0});
            for (const DrawCommand& words : picture) {
                if (words.kind != DrawCommand::Kind::text) continue;
                renderer_->draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xff00ff)), words},
                                viewport_);
                // The bars are left out because their black would count as ink against magenta.
                const SDL_Rect ink = inkBox({180, 0, 640, 960}, magenta);
                const PixelRect box = viewport_.toPixels(words.rect);
                // Words that draw nothing fail as well: their ink box is all zeros, and x = 0 lies
                // left of any box on the screen, which starts at column 180 or later.
                EXPECT_TRUE(ink.x >= box.x && ink.y >= box.y &&
                            ink.x + ink.w <= box.x + box.width &&
                            ink.y + ink.h <= box.y + box.height)
                    << "'" << words.name << "' inks " << ink.w << "x" << ink.h << " at " << ink.x
                    << "," << ink.y << ", its box is " << box.width << "x" << box.height << " at "
                    << box.x << "," << box.y;
            }
        }
    }
}

TEST_F(SdlRendererTest, LayersUnderAnOpaqueImageAreNotDrawnButSeeThroughOnesDoNotHide) {
    std::ofstream(assets_ / "veil.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
        << R"(<rect x="0" y="0" width="10" height="10" fill="#00ff00" fill-opacity="0.5"/></svg>)";
    renderer_->draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0x000000)),
                     fill(makeRect(0, 0, 320, 480), Color::rgb(0xfff8e7)),
                     image(makeRect(0, 0, 320, 480), "halves"),
                     fill(makeRect(0, 0, 10, 10), Color::rgb(0xffffff))},
                    viewport_);
    // The two hidden layers are the fills under "halves", which is opaque and covers the screen.
    // The small white fill comes after it and must still be drawn.
    EXPECT_EQ(renderer_->hiddenInLastFrame(), 2u);
    EXPECT_EQ(pixel(181, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(300, 500), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(700, 500), (Rgb{0, 0, 255}));

    renderer_->draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xff0000)),
                     image(makeRect(0, 0, 320, 480), "veil")},
                    viewport_);
    EXPECT_EQ(renderer_->hiddenInLastFrame(), 0u);
    const Rgb mixed = pixel(500, 500);
    // Half-opaque green over red leaves about 128 of each. Had the red been skipped as hidden, its
    // share would be missing.
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.g, 128, 3);
}

TEST_F(SdlRendererTest, AMissingImageDrawsNothingAndTheRestStillDraws) {
    const DrawList list{fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                        image(makeRect(0, 0, 320, 480), "nowhere"),
                        fill(makeRect(0, 0, 10, 10), Color::rgb(0xff0000))};
    renderer_->draw(list, viewport_);
    EXPECT_EQ(pixel(500, 500), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(185, 5), (Rgb{255, 0, 0}));
}

TEST_F(SdlRendererTest, AFontThatCannotBeOpenedIsSaidOnceAndItsWordsDrawAsNothing) {
    // A file that is no font, and one that is not there.
    const FontFiles broken{(assets_ / "halves.svg").string(), (assets_ / "gone.ttf").string()};
    SdlRenderer renderer(sdl_, assets_, broken);
    std::vector<std::string> problems;
    // The line comes as a view, so it is copied into a string to be read after the draw.
    renderer.textures().onProblem([&](std::string_view line) { problems.emplace_back(line); });
    const Rgb white{255, 255, 255};
    // Three sizes of two fonts make six chances to complain, yet two problems are expected: one
    // for each file, not for each size.
    for (const float size : {12.0f, 16.0f, 30.0f}) {
        DrawCommand regular = text(makeRect(20, 100, 280, 60), "Pomelo", TextAlignment::left);
        regular.fontSize = size;
        DrawCommand bold = text(makeRect(20, 200, 280, 60), "Cloud", TextAlignment::left);
        bold.fontSize = size;
        bold.weight = FontWeight::bold;
        renderer.draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)), regular, bold,
                       fill(makeRect(0, 0, 10, 10), Color::rgb(0xff0000))},
                      viewport_);
        // Starts at column 200, just right of the red square, which covers columns 180 to 199.
        EXPECT_EQ(inkBox({200, 0, 600, 960}, white).w, 0) << "words drawn at " << size;
        EXPECT_EQ(pixel(185, 5), (Rgb{255, 0, 0})) << "the rest is not drawn at " << size;
    }
    // An ASSERT, since the checks below index the first two entries.
    ASSERT_EQ(problems.size(), 2u);
    for (const std::string& problem : problems) {
        // rfind with position 0 can match only at the very start, so this checks a prefix.
        EXPECT_EQ(problem.rfind("cannot open font ", 0), 0u) << problem;
        EXPECT_NE(problem.find(": "), std::string::npos) << "no reason in " << problem;
    }
    EXPECT_NE(problems[0].find("halves.svg"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("gone.ttf"), std::string::npos) << problems[1];
}

TEST_F(SdlRendererTest, TextStandsCentredVerticallyAndAlignedInItsRectangle) {
    const Rgb white{255, 255, 255};
    const Rect rect = makeRect(20, 100, 280, 60);  // pixels (220, 200) to (780, 320)
    const SDL_Rect area{220, 200, 560, 120};
    for (const TextAlignment alignment :
         {TextAlignment::left, TextAlignment::center, TextAlignment::right}) {
        renderer_->draw(
            {fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)), text(rect, "Pomelo", alignment)},
            viewport_);
        const SDL_Rect ink = inkBox(area, white);
        ASSERT_GT(ink.w, 0) << static_cast<int>(alignment);
        // Nothing outside the rectangle.
        EXPECT_EQ(inkBox({180, 0, 640, 960}, white).w, ink.w);
        // 16 points at scale 2: capitals about 23 pixels tall, centred on the rectangle's middle.
        EXPECT_GT(ink.h, 18);
        EXPECT_LT(ink.h, 40);
        // The rectangle's middle row is (200 + 320) / 2 = 260. The margin allows for letters whose
        // ink is not evenly spread about the line's middle.
        EXPECT_NEAR(ink.y + ink.h / 2.0, 260, 6);
        // Both arrays are indexed by the alignment's own value, so they rely on left, center and
        // right being 0, 1 and 2. Left alignment checks the ink's left edge, center its middle and
        // right its right edge.
        const double expectedEdge[] = {220, 500, 780};
        const double edge[] = {double(ink.x), ink.x + ink.w / 2.0, double(ink.x + ink.w)};
        const auto which = static_cast<std::size_t>(alignment);
        EXPECT_NEAR(edge[which], expectedEdge[which], 4) << "alignment " << which;
    }
}

TEST_F(SdlRendererTest, WrappedTextBreaksAtTheRectangleWidth) {
    const Rgb white{255, 255, 255};
    const std::string words =
        "Slide the cloud along the bottom of the sky to catch the falling pomelos";
    renderer_->draw({fill(makeRect(0, 0, 320, 480), Color::rgb(0xffffff)),
                     text(makeRect(20, 100, 120, 200), words, TextAlignment::left, true)},
                    viewport_);
    const SDL_Rect ink = inkBox({180, 0, 640, 960}, white);
    // The rectangle starts at pixel 220 and is 120 points, or 240 pixels, wide, so no line may
    // pass column 460.
    EXPECT_LE(ink.x + ink.w, 220 + 240);
    // Several lines, standing around the rectangle's middle (y = 400 pixels).
    EXPECT_GT(ink.h, 3 * 30);
    EXPECT_NEAR(ink.y + ink.h / 2.0, 400, 12);
}

}  // namespace
}  // namespace pomelo::platform::sdl

namespace pomelo::platform::sdl {
namespace {

// A round disc on a clear square: an image with see-through corners, blended over what is under
// it, so that a repaint that blended twice or skipped a layer would show.
constexpr const char* kDisc =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
    R"(<circle cx="5" cy="5" r="4.5" fill="#ffaa00" fill-opacity="0.8"/></svg>)";

// Each frame is compared with the one before it when parts are repainted, so the order of the list
// is part of the test: every entry is a step from the last. The renderer that redraws everything
// serves as the reference.
TEST_F(SdlRendererTest, RepaintingWhatChangedGivesThePictureOfAFullRedrawPixelForPixel) {
    std::ofstream(assets_ / "disc.svg") << kDisc;
    // Same size and format as surface_, because the rows are compared as raw bytes.
    SDL_Surface* fullSurface =
        SDL_CreateRGBSurfaceWithFormat(0, 1000, 960, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(fullSurface, nullptr);
    SDL_Renderer* fullSdl = SDL_CreateSoftwareRenderer(fullSurface);
    ASSERT_NE(fullSdl, nullptr) << SDL_GetError();
    {
        // Lives in this inner block so that it is destroyed before fullSdl and fullSurface are
        // released below.
        SdlRenderer full(fullSdl, assets_, *locateFonts().files, Repaint::everything);
        const DrawCommand paper = fill(makeRect(0, 0, 320, 480), Color::rgb(0xfff8e7));
        const DrawCommand sky = image(makeRect(0, 0, 320, 480), "halves");
        const DrawCommand veil = fill(makeRect(40, 200, 200, 100), Color::rgb(0x000000, 96));
        const auto disc = [](float x, float y) { return image(makeRect(x, y, 36, 36), "disc"); };
        const auto score = [](const char* words) {
            return text(makeRect(10, 20, 120, 30), words, TextAlignment::left);
        };
        struct Frame {
            const char* what;
            DrawList list;
        };
        const std::vector<Frame> frames{
            {"first", {paper, disc(10, 10), score("Score 1"), veil, disc(100, 220)}},
            {"a disc falls by a fraction of a point",
             {paper, disc(10, 12.5f), score("Score 1"), veil, disc(100, 220)}},
            {"the text changes, the other disc moves under the veil",
             {paper, disc(10, 12.5f), score("Score 12"), veil, disc(130, 250)}},
            {"the veil goes, a layer fewer",
             {paper, disc(10, 12.5f), score("Score 12"), disc(130, 250)}},
            {"a disc overhangs the screen's edge into the bar",
             {paper, disc(300, 40), score("Score 12"), disc(130, 250)}},
            {"nothing changes", {paper, disc(300, 40), score("Score 12"), disc(130, 250)}},
            {"an opaque image covers everything", {paper, disc(300, 40), sky}},
            {"and goes again", {paper, disc(290, 40), score("Score 2"), veil}},
            {"two discs overlap", {paper, disc(60, 60), disc(70, 70), veil}},
            {"and swap places", {paper, disc(70, 70), disc(60, 60), veil}},
        };
        const auto samePixels = [&] {
            // Returns the first row that differs, or -1 when the pictures agree. Only the 4000
            // bytes of pixels in a row are compared, not padding that the pitch may add.
            for (int y = 0; y < surface_->h; ++y) {
                const auto* a = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
                const auto* b =
                    static_cast<const Uint8*>(fullSurface->pixels) + y * fullSurface->pitch;
                if (std::memcmp(a, b, static_cast<std::size_t>(surface_->w) * 4) != 0) return y;
            }
            return -1;
        };
        // Ten whole frames would be 9.6 million pixels and the limit below is 3.84 million. That
        // leaves room for the first frame and for the ones where the backdrop comes and goes.
        std::int64_t partialPixels = 0;
        for (const Frame& frame : frames) {
            renderer_->draw(frame.list, viewport_);
            full.draw(frame.list, viewport_);
            EXPECT_EQ(samePixels(), -1) << frame.what << ": first differing row";
            for (const PixelRect& r : renderer_->paintedInLastFrame())
                partialPixels += std::int64_t{r.width} * r.height;
        }
        // The frames after the first repainted far less than whole frames would have.
        EXPECT_LT(partialPixels, 4 * std::int64_t{1000} * 960);
        EXPECT_TRUE(renderer_->paintedInLastFrame().size() >= 1);

        // After invalidate() the next frame is whole, changed or not.
        renderer_->invalidate();
        // This list was also the last one drawn, so the whole frame that follows can come only
        // from invalidate().
        renderer_->draw(frames.back().list, viewport_);
        ASSERT_EQ(renderer_->paintedInLastFrame().size(), 1u);
        EXPECT_EQ(renderer_->paintedInLastFrame()[0], (PixelRect{0, 0, 1000, 960}));
    }
    SDL_DestroyRenderer(fullSdl);
    SDL_FreeSurface(fullSurface);
}

}  // namespace
}  // namespace pomelo::platform::sdl
