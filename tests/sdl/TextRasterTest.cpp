// The window's text rasteriser on the game's own fonts: what it decodes, how it lays lines out
// and that it never draws outside the pixels it is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/TextRaster.h"

namespace pomelo::platform::sdl {
namespace {

// Pixels with a margin of a known value all round: a write outside the target shows in it.
class Canvas {
  public:
    // A write past the right edge by more than the margin still lands in one: at width 10 the
    // stride is 42, so column 30 of a row is column -12 of the next.
    static constexpr int kMargin = 16;
    // Its top byte is not zero, so a pixel inside the target that draw() leaves unwritten counts
    // as ink. A test that expects no ink thus also expects each pixel to have been written as
    // transparent.
    static constexpr std::uint32_t kUntouched = 0xdeadbeef;

    Canvas(int width, int height)
        : width_(width),
          height_(height),
          stride_(width + 2 * kMargin),
          pixels_(static_cast<std::size_t>(stride_) * (height + 2 * kMargin), kUntouched) {}

    // Hands over the address of pixel (0, 0), which lies kMargin rows and columns into the buffer,
    // and the stride in bytes, four to a pixel. The size is the canvas's own, which may be smaller
    // than the raster's.
    void draw(const TextRaster& raster, Color color) {
        raster.draw(color, &pixels_[static_cast<std::size_t>(kMargin) * stride_ + kMargin], width_,
                    height_, stride_ * 4);
    }
    // Takes coordinates from -kMargin up to the size plus kMargin, exclusive, and does not check
    // them.
    std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y + kMargin) * stride_ + x + kMargin];
    }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    bool marginUntouched() const {
        for (int y = -kMargin; y < height_ + kMargin; ++y) {
            for (int x = -kMargin; x < width_ + kMargin; ++x) {
                const bool inside = x >= 0 && x < width_ && y >= 0 && y < height_;
                if (!inside && at(x, y) != kUntouched) return false;
            }
        }
        return true;
    }
    // The columns with ink in rows [top, bottom): nothing when there is none.
    std::optional<std::pair<int, int>> inkColumns(int top, int bottom) const {
        // The rows are clamped, so callers may pass a whole line skip for the last line even where
        // that runs past the bottom. A right edge still at -1 means no pixel had ink; otherwise
        // both columns returned are inclusive.
        int left = width_, right = -1;
        for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) {
            for (int x = 0; x < width_; ++x) {
                if (alpha(x, y) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0) return std::nullopt;
        return std::make_pair(left, right);
    }
    bool anyInk() const { return inkColumns(0, height_).has_value(); }
    // Compares the margins as well as the target.
    bool operator==(const Canvas& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

  private:
    // The stride must stay declared before the pixels and after nothing it needs: members are
    // initialised in this order, and the buffer's size is computed from stride_.
    int width_, height_, stride_;
    std::vector<std::uint32_t> pixels_;
};

class TextRasterTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests use file_ without
    // checking it. A machine where no font is found fails these tests; it does not skip them.
    void SetUp() override {
        const LocatedFonts fonts = locateFonts();
        ASSERT_TRUE(fonts.files) << fonts.error;
        std::string error;
        freeType_ = FreeType::start(error);
        ASSERT_TRUE(freeType_) << error;
        file_ = FontFile::open(*freeType_, fonts.files->regular, error);
        ASSERT_TRUE(file_) << error;
    }

    // Uses EXPECT because ASSERT can only return from a function that returns void.
    std::unique_ptr<FontFace> face(int pixelSize) const {
        std::string error;
        auto opened = FontFace::open(*file_, pixelSize, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }
    // Measures the text with a wrap width of 0, which leaves it on one line unless it holds line
    // breaks.
    int widthOf(const FontFace& face, const std::string& text) const {
        return TextRaster(face, text, 0, TextAlignment::left).width();
    }

    // Declared before file_ and so destroyed after it: the font file was opened with this object.
    std::unique_ptr<FreeType> freeType_;
    std::unique_ptr<FontFile> file_;
};

std::vector<char32_t> decodeAll(const std::string& bytes) {
    // Exactly as long as its bytes, with no terminator: a read past the end is the sanitizer's.
    const std::vector<char> exact(bytes.begin(), bytes.end());
    const std::string_view text(exact.data(), exact.size());
    std::vector<char32_t> out;
    // decodeUtf8 moves `at` past what it consumed, and the loop ends only because each call
    // consumes at least one byte.
    for (std::size_t at = 0; at < text.size();) out.push_back(decodeUtf8(text, at));
    return out;
}

// The number of replacement characters matters as much as their presence: a sequence cut short,
// overlong or out of range gives one for all its bytes, while FF FE gives two. Literals are split
// before an "A" because a hex escape would otherwise take it as another digit.
TEST(DecodeUtf8Test, WellFormedCharactersDecodeAndAnythingElseIsTheReplacementCharacter) {
    constexpr char32_t bad = 0xFFFD;
    const struct {
        const char* what;
        std::string bytes;
        std::vector<char32_t> characters;
    } cases[] = {
        {"ASCII", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"a continuation byte alone",
         "\x80"
         "A",
         {bad, 'A'}},
        {"a byte UTF-8 never uses", "\xFF\xFE", {bad, bad}},
        {"cut short by the end", "A\xE2\x82", {'A', bad}},
        {"cut short by the next character",
         "\xE2\x82"
         "A",
         {bad, 'A'}},
        {"overlong", "\xC0\xAF", {bad}},
        {"a surrogate", "\xED\xA0\x80", {bad}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {bad}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.characters) << c.what;
}

TEST_F(TextRasterTest, TextsWithoutInkHaveTheirSizeAndDrawNothingOutsideTheirPixels) {
    const auto f = face(20);
    const int space = widthOf(*f, " ");
    // With a space of no width, the widths expected below would be 0 and prove nothing.
    ASSERT_GT(space, 0);
    const struct {
        const char* what;
        std::string text;
        int wrap;
        int width;
        int lines;
    } cases[] = {
        {"empty", "", 0, 0, 0},
        {"empty, wrapped", "", 100, 0, 0},
        {"spaces", "   ", 0, 3 * space, 1},
        {"spaces, wrapped", "   ", 100, 3 * space, 1},
        {"newlines, wrapped", "\n\n", 100, 0, 0},
        // The lines fill the wrap width, as broken lines do.
        {"a space between newlines, wrapped", "\n \n", 100, 100, 3},
        {"a space between Windows line breaks, wrapped", "\r\n \r\n", 100, 100, 3},
    };
    for (const auto& c : cases) {
        const TextRaster raster(*f, c.text, c.wrap, TextAlignment::center);
        EXPECT_EQ(raster.width(), c.width) << c.what;
        EXPECT_EQ(raster.lineCount(), c.lines) << c.what;
        // Without lines there is nothing to draw into, and the height formula below would not
        // hold.
        if (c.lines == 0) continue;
        // Each line but the last adds a line skip and the last its full height: three lines make
        // two skips and one height.
        EXPECT_EQ(raster.height(), (c.lines - 1) * f->lineSkip() + f->height()) << c.what;
        Canvas canvas(raster.width(), raster.height());
        canvas.draw(raster, Color::rgb(0x2b2d42));
        EXPECT_FALSE(canvas.anyInk()) << c.what;
        EXPECT_TRUE(canvas.marginUntouched()) << c.what;
    }
}

TEST_F(TextRasterTest, InvalidBytesDrawAsTheReplacementCharacter) {
    const auto f = face(20);
    // EF BF BD is U+FFFD itself in UTF-8, so equal widths mean the stray byte was laid out as that
    // one character.
    EXPECT_EQ(widthOf(*f,
                      "a\xFF"
                      "b"),
              widthOf(*f,
                      "a\xEF\xBF\xBD"
                      "b"));
    // The two bytes of the unfinished sequence count as one character, not two, at the end of the
    // text too.
    EXPECT_EQ(widthOf(*f, "a\xE2\x82"), widthOf(*f, "a\xEF\xBF\xBD"));
}

TEST_F(TextRasterTest, KerningMovesAKernedPairAndNoOther) {
    const auto f = face(40);
    if (!f->kerns()) GTEST_SKIP() << "the font found has no kerning";
    // Between H's, whose ink lies within their advances and which the font does not kern, a
    // text measures the sum of its advances and kerns: "HAVH" is narrower than its parts by
    // A and V's kerning alone.
    const int apart = widthOf(*f, "HAH") + widthOf(*f, "HVH") - widthOf(*f, "HH");
    EXPECT_LT(widthOf(*f, "HAVH"), apart);
    // The control: a pair without kerning must measure exactly its advances.
    EXPECT_EQ(widthOf(*f, "HH"), 2 * widthOf(*f, "H"));
}

TEST_F(TextRasterTest, AWordWiderThanTheWrapWidthStandsAloneOnItsLine) {
    const auto f = face(20);
    const std::string word = "Supercalifragilistic";
    // Half the word's width, so the word cannot fit, and the text has to break on both sides of
    // it.
    const int wrap = widthOf(*f, word) / 2;
    const TextRaster raster(*f, "a " + word + " b", wrap, TextAlignment::left);
    EXPECT_EQ(raster.lineCount(), 3);
    // With the space it breaks at.
    EXPECT_EQ(raster.width(), widthOf(*f, word + " "));
    Canvas canvas(raster.width(), raster.height());
    canvas.draw(raster, Color::rgb(0x000000));
    EXPECT_TRUE(canvas.marginUntouched());
    // One line skip of rows per line. Ink in each shows that no blank line was put before or after
    // the long word.
    for (int line = 0; line < 3; ++line) {
        EXPECT_TRUE(canvas.inkColumns(line * f->lineSkip(), (line + 1) * f->lineSkip()))
            << "line " << line << " is empty";
    }
}

TEST_F(TextRasterTest, WrappedLinesKeepWithinTheWrapWidth) {
    const auto f = face(15);
    const std::string paragraph =
        "Slide the cloud along the bottom of the sky to catch the falling pomelos: a point "
        "each. Dodge the spiky burrs: each one costs a life, and after three the game is over.";
    for (const int wrap : {120, 272, 400}) {
        const TextRaster raster(*f, paragraph, wrap, TextAlignment::right);
        EXPECT_EQ(raster.width(), wrap);
        // A lower bound from the unbroken width. Were the paragraph 1000 pixels wide, 1000 / 120
        // gives 8, and eight lines of 120 hold only 960, so at least nine are needed.
        EXPECT_GT(raster.lineCount(), widthOf(*f, paragraph) / wrap) << "too few lines at " << wrap;
        Canvas canvas(raster.width(), raster.height());
        canvas.draw(raster, Color::rgb(0x000000));
        EXPECT_TRUE(canvas.marginUntouched()) << wrap;
        for (int line = 0; line < raster.lineCount(); ++line) {
            EXPECT_TRUE(canvas.inkColumns(line * f->lineSkip(), (line + 1) * f->lineSkip()))
                << "line " << line << " of " << raster.lineCount() << " is empty at " << wrap;
        }
    }
}

TEST_F(TextRasterTest, AShortLineIsAlignedWithinTheWiderOne) {
    const auto f = face(20);
    const std::string wide = "A wide line of words";
    // Used as the wrap width below, so the first line just fits and the second has all the slack.
    const int width = widthOf(*f, wide);
    // Where "ab" has its ink on a line of its own.
    const TextRaster alone(*f, "ab", 0, TextAlignment::left);
    Canvas aloneCanvas(alone.width(), alone.height());
    aloneCanvas.draw(alone, Color::rgb(0x000000));
    const auto aloneInk = aloneCanvas.inkColumns(0, alone.height());
    ASSERT_TRUE(aloneInk);

    const struct {
        TextAlignment alignment;
        // How far right of its place in `alone` the ink must be. Centring rounds an odd slack up:
        // 101 spare pixels shift it by 51, 100 by 50.
        int shift;
    } cases[] = {
        {TextAlignment::left, 0},
        {TextAlignment::center, (width - alone.width() + 1) / 2},
        {TextAlignment::right, width - alone.width()},
    };
    for (const auto& c : cases) {
        const TextRaster raster(*f, wide + "\nab", width, c.alignment);
        ASSERT_EQ(raster.lineCount(), 2);
        EXPECT_EQ(raster.width(), width);
        Canvas canvas(raster.width(), raster.height());
        canvas.draw(raster, Color::rgb(0x000000));
        EXPECT_TRUE(canvas.marginUntouched());
        // Only the second line's rows, so the wide line's ink does not count.
        const auto ink = canvas.inkColumns(f->lineSkip(), 2 * f->lineSkip());
        ASSERT_TRUE(ink);
        // Both ends are compared, so the ink must have moved as a whole, with nothing cut off or
        // widened.
        EXPECT_EQ(ink->first, aloneInk->first + c.shift) << static_cast<int>(c.alignment);
        EXPECT_EQ(ink->second, aloneInk->second + c.shift) << static_cast<int>(c.alignment);
    }
}

TEST_F(TextRasterTest, GlyphsAreClippedToThePixelsGiven) {
    const struct {
        const char* what;
        int pixelSize;
        std::string text;
        int wrap;
        int width;  // of the pixels drawn into: 0 for the raster's own
        int height;
    } cases[] = {
        // 'j' reaches left of its pen: the line starts where its ink does.
        {"ink left of the pen", 40, "jjj", 0, 0, 0},
        // U+1E4C, an O with a tilde and an acute, reaches above the line; '|' reaches below.
        {"ink above and below the line", 40, "\xE1\xB9\x8Cjg|", 0, 0, 0},
        // Broken lines keep their height: the accents and descenders are cut.
        {"ink outside broken lines", 40, "\xE1\xB9\x8Cjg| \xE1\xB9\x8Cjg|", 10, 0, 0},
        {"a huge size into fewer pixels", 1500, "\xC3\x89j", 0, 800, 300},
        {"a huge size, wrapped", 1500, "\xC3\x89 j", 100, 800, 300},
    };
    for (const auto& c : cases) {
        const auto f = face(c.pixelSize);
        const TextRaster raster(*f, c.text, c.wrap, TextAlignment::center);
        ASSERT_GT(raster.width(), 0) << c.what;
        // The last two cases draw into fewer pixels than the raster has, so draw() must cut at the
        // right and bottom edges it is given.
        const int width = c.width ? c.width : raster.width();
        const int height = c.height ? c.height : raster.height();
        // The canvas must not exceed the raster, or nothing would be left to clip.
        ASSERT_GE(raster.width(), width) << c.what;
        ASSERT_GE(raster.height(), height) << c.what;
        Canvas canvas(width, height);
        canvas.draw(raster, Color::rgb(0x000000));
        EXPECT_TRUE(canvas.marginUntouched()) << c.what;
        EXPECT_TRUE(canvas.anyInk()) << c.what;
        if (c.width == 0) {
            const auto ink = canvas.inkColumns(0, height);
            EXPECT_GE(ink->first, 0) << c.what;
            EXPECT_LT(ink->second, width) << c.what;
        }
    }
    // One line is as high as the face's line and the ink above and below it.
    const auto f = face(40);
    // The x's ink stays within the face's line, so it adds nothing to the height; the accents and
    // descenders of the next text do.
    EXPECT_EQ(TextRaster(*f, "xxx", 0, TextAlignment::left).height(), f->height());
    EXPECT_GT(TextRaster(*f, "\xE1\xB9\x8Cjg|", 0, TextAlignment::left).height(), f->height());
    EXPECT_EQ(TextRaster(*f, "jjj", 0, TextAlignment::left).width(), widthOf(*f, "jjj"));
}

TEST_F(TextRasterTest, EveryPixelHasTheColourAndTheCoverageTimesItsAlpha) {
    const auto f = face(40);
    const TextRaster raster(*f, "H", 0, TextAlignment::left);
    // A different value in each channel, so that swapped channels show, and an alpha that is
    // neither clear nor opaque.
    const Color half = Color::rgb(0x0a141e, 128);
    Canvas canvas(raster.width(), raster.height());
    canvas.draw(raster, half);
    int most = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            // Transparent pixels must carry the colour too, and it must not be multiplied by
            // alpha: at alpha 128 that would give about 0x050a0f.
            ASSERT_EQ(canvas.at(x, y) & 0xffffff, 0x0a141eu) << x << "," << y;
            most = std::max(most, canvas.alpha(x, y));
        }
    }
    // The H's stems cover whole pixels.
    EXPECT_EQ(most, 128);
}

TEST_F(TextRasterTest, ALineIsTheFontsDesignHeightRoundedUp) {
    const auto f = face(15);
    // The design metrics are in font units and do not depend on the pixel size, so one face serves
    // to check all the sizes.
    const FT_Face design = f->face();
    for (const int size : {13, 15, 40, 97}) {
        const auto sized = face(size);
        const double scale = static_cast<double>(size) / design->units_per_EM;
        EXPECT_EQ(sized->ascent(), std::ceil(design->ascender * scale)) << size;
        EXPECT_EQ(sized->descent(), std::ceil(design->descender * scale)) << size;
        // The height is rounded once, from the sum, and can differ from the rounded ascent less
        // the rounded descent. With 1000 units to the em, an ascender of 930 and a descender of
        // -230, size 15 gives 13.95 and -3.45, rounded up to 14 and -3, but a height of 17.4,
        // rounded up to 18.
        EXPECT_EQ(sized->height(), std::ceil((design->ascender - design->descender) * scale))
            << size;
        EXPECT_EQ(TextRaster(*sized, "xxx", 0, TextAlignment::left).height(), sized->height());
    }
}

// Every size of a font is a size of one face of its file: whichever was opened or drew last,
// each draws at its own.
TEST_F(TextRasterTest, EachSizeOfOneFontDrawsAtItsOwnWhicheverDrewLast) {
    // Holds pairs that fonts commonly kern, such as AV and To, so kerning taken at the wrong size
    // can show as well as glyphs.
    const std::string text = "Tap the pomelo: AVATAR To";
    const Color black = Color::rgb(0x000000);
    const auto small = face(14);
    // The reference, laid out and drawn before this test opens the larger size.
    const TextRaster alone(*small, text, 0, TextAlignment::left);
    Canvas aloneCanvas(alone.width(), alone.height());
    aloneCanvas.draw(alone, black);

    const auto large = face(40);
    // Laid out once the large face is open, but not drawn until after the large text has been;
    // laidOutAfter is both laid out and drawn after it. Together they cover a size mix-up in
    // layout and in drawing.
    const TextRaster laidOutBefore(*small, text, 0, TextAlignment::left);
    const TextRaster big(*large, text, 0, TextAlignment::left);
    Canvas bigCanvas(big.width(), big.height());
    bigCanvas.draw(big, black);
    const TextRaster laidOutAfter(*small, text, 0, TextAlignment::left);
    // 40 is nearly three times 14, so the large text must really have been laid out at its own
    // size.
    EXPECT_GT(big.width(), 2 * alone.width());
    for (const TextRaster* raster : {&laidOutBefore, &laidOutAfter}) {
        Canvas canvas(raster->width(), raster->height());
        canvas.draw(*raster, black);
        EXPECT_TRUE(canvas == aloneCanvas) << (raster == &laidOutBefore ? "before" : "after");
    }
    // A face opened earlier must still report what a fresh one of its size does, whatever was
    // opened or drawn in between.
    EXPECT_EQ(large->ascent(), face(40)->ascent());
    EXPECT_EQ(small->ascent(), face(14)->ascent());
}

}  // namespace
}  // namespace pomelo::platform::sdl
