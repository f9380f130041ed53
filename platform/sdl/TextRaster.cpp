/*
 * Lays out UTF-8 text as placed glyphs, then paints them in one colour. The constructor does all
 * the layout: it decodes the characters, renders the distinct glyphs through FreeType into one
 * shared coverage buffer, chooses the line breaks, measures the lines and records where the ink of
 * each glyph goes. Measuring and placing follow the same pen walk, so the size reserved for a line
 * and the positions of its glyphs agree. Drawing only reads what the constructor stored, so one
 * layout can be drawn repeatedly, in different colours.
 */
#include "platform/sdl/TextRaster.h"

#include <algorithm>
#include <cstring>

namespace pomelo::platform::sdl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A byte-order mark inside the text marks nothing that is drawn.
constexpr char32_t kByteOrderMark = 0xFEFF;
// Wider or higher than any texture a renderer makes: such a text is drawn as nothing rather
// than asking for gigabytes.
constexpr long kMostPixels = 1L << 15;
// Stands in the glyph list for a line break, so that the list keeps one entry per character. In
// walk() it also means that no glyph has come before on the line.
constexpr std::size_t kNoGlyph = static_cast<std::size_t>(-1);

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
bool isSpace(char32_t c) {
    return c == ' ';
}

// The whole pixel a 26.6 position falls in.
long floorToPixel(long position) {
    // The shift rounds down for positions left of the start too: 100 gives pixel 1 and -1 gives
    // pixel -1, where dividing by 64 would give 0.
    return position >> 6;
}

}  // namespace

// The lead byte tells how many bytes follow and gives the top bits; each following byte adds six
// more. For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC, which is not below that length's
// least value, 0x800, and so is accepted.
char32_t decodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t c = 0;
    char32_t least = 0;  // below this the character would have fitted in fewer bytes
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return kReplacement;  // a continuation byte alone, or a lead byte UTF-8 never uses
    }
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || !isContinuation(static_cast<unsigned char>(text[at]))) {
            return kReplacement;  // cut short: the byte that broke it starts the next one
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

TextRaster::TextRaster(const FontFace& face, std::string_view text, int wrapWidth,
                       TextAlignment alignment)
    : face_(face) {
    const bool wraps = wrapWidth > 0;
    // These two lists run in step: line breaking looks for spaces and breaks in chars, then hands
    // the same index range to measure(), which reads glyphs. A character skipped in one must be
    // skipped in both.
    std::vector<char32_t> chars;
    std::vector<std::size_t> glyphs;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = decodeUtf8(text, at);
        if (c == kByteOrderMark) continue;
        // A line broken the Windows way breaks once.
        if (wraps && c == '\r' && at < text.size() && text[at] == '\n') continue;
        chars.push_back(c);
        glyphs.push_back(wraps && c == '\n' ? kNoGlyph : glyphFor(c));
    }

    struct Line {
        std::size_t begin;
        std::size_t end;
        Extent extent;
    };
    std::vector<Line> lines;
    const auto addLine = [&](std::size_t begin, std::size_t end) {
        lines.push_back({begin, end, measure(glyphs, begin, end)});
    };
    if (!wraps) {
        addLine(0, chars.size());
    } else {
        const auto wordEnd = [&](std::size_t i, std::size_t end) {
            while (i < end && isSpace(chars[i])) ++i;
            while (i < end && !isSpace(chars[i])) ++i;
            return i;
        };
        const auto spacesEnd = [&](std::size_t i, std::size_t end) {
            while (i < end && isSpace(chars[i])) ++i;
            return i;
        };
        std::size_t paragraph = 0;
        // A start equal to the size is let through, so that a text ending in a line feed gets a
        // last empty line, and an empty text gets one line.
        while (paragraph <= chars.size()) {
            std::size_t stop = paragraph;
            while (stop < chars.size() && chars[stop] != '\n') ++stop;
            // A paragraph's leading spaces indent it; where a line breaks, its spaces go.
            std::size_t begin = paragraph;
            // The first word of a line is accepted unmeasured. That gives a word wider than the
            // wrap width a line of its own, and lets each turn of the loop below move on by a
            // word.
            std::size_t end = wordEnd(begin, stop);
            for (;;) {
                const std::size_t next = spacesEnd(end, stop);
                if (next == stop) break;
                const std::size_t longer = wordEnd(next, stop);
                // A word stays on the line only with the space after it, where one follows.
                const Extent e = measure(glyphs, begin, std::min(longer + 1, stop));
                // With glyphs 10 pixels wide and a wrap width of 50, "aa bb cc" breaks after "aa",
                // because "aa bb" with the space after it measures 60. The next line, "bb cc",
                // ends the paragraph, so no space is added: it measures 50 and fits.
                if (e.maxX - e.minX > wrapWidth) {
                    // The line keeps the space it breaks at: it counts in its alignment.
                    addLine(begin, end + 1);
                    begin = next;
                    end = wordEnd(begin, stop);
                } else {
                    end = longer;
                }
            }
            addLine(begin, end);
            paragraph = stop + 1;
        }
    }

    long widest = 0;
    for (const Line& line : lines) {
        widest = std::max<long>(widest, line.extent.maxX - line.extent.minX);
    }
    // Broken lines fill the wrap width, and align within it; lines of nothing stay nothing.
    if (lines.size() > 1 && widest > 0) widest = std::max<long>(widest, wrapWidth);
    long height = 0;
    int firstTop = 0;
    if (lines.size() == 1) {
        // One line grows to hold the ink that stands above or below it.
        height = lines[0].extent.maxY - lines[0].extent.minY;
        // minY is 0 or less, so this moves the line down just enough for ink above it: an extent
        // from -2 to 20 gives a height of 22 and a top of 2.
        firstTop = -lines[0].extent.minY;
    } else {
        height = static_cast<long>(lines.size() - 1) * face.lineSkip() + face.height();
    }
    // Leaving here keeps the sizes and the line count at 0 and places nothing; a width of 0 is how
    // callers see that there is nothing to draw.
    if (widest <= 0 || widest > kMostPixels || height <= 0 || height > kMostPixels) return;
    width_ = static_cast<int>(widest);
    height_ = static_cast<int>(height);
    lines_ = static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const int lineWidth = line.extent.maxX - line.extent.minX;
        // Ink that begins left of the pen's start is first brought to column 0; alignment then
        // adds its share of the spare room. With 5 pixels to spare, centring adds 3 and right
        // alignment adds 5.
        int x = -line.extent.minX;
        if (alignment == TextAlignment::center) x += (width_ - lineWidth + 1) / 2;
        if (alignment == TextAlignment::right) x += width_ - lineWidth;
        place(glyphs, line.begin, line.end, x, firstTop + static_cast<int>(i) * face.lineSkip());
    }
}

// Glyphs are looked up again by the face's index, not by character, so characters the face lacks
// share index 0 and its single box. The result is a position in glyphs_, which stays valid as the
// vector grows.
std::size_t TextRaster::glyphFor(char32_t character) {
    FT_Face face = face_.face();
    const FT_UInt index = FT_Get_Char_Index(face, character);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        if (glyphs_[i].index == index) return i;
    }
    Glyph glyph;
    glyph.index = index;
    glyph.coverage = coverage_.size();
    // FreeType's default hinting, rendered in 256 levels of grey.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
        // The slot belongs to the face and the next load overwrites it, so the metrics and pixels
        // are copied out here.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.advance = slot->advance.x;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if ((gray || mono) && bitmap.buffer && bitmap.width > 0 && bitmap.rows > 0) {
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            coverage_.resize(coverage_.size() + static_cast<std::size_t>(glyph.width) * glyph.rows);
            // Taken after the resize, which may move the buffer. For the same reason a glyph
            // stores an offset and not a pointer.
            unsigned char* out = coverage_.data() + glyph.coverage;
            // A negative pitch runs up from the bottom row; each row is a pitch below the last.
            const unsigned char* row =
                bitmap.pitch >= 0
                    ? bitmap.buffer
                    : bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.rows - 1) * -bitmap.pitch;
            for (int y = 0; y < glyph.rows; ++y, row += bitmap.pitch, out += glyph.width) {
                if (gray) {
                    std::memcpy(out, row, static_cast<std::size_t>(glyph.width));
                } else {
                    for (int x = 0; x < glyph.width; ++x) {
                        out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                    }
                }
            }
        }
    }
    // A glyph that failed to load is added too, with no ink and no advance, so this text does not
    // try it again.
    glyphs_.push_back(glyph);
    return glyphs_.size() - 1;
}

long TextRaster::kerning(std::size_t left, std::size_t right) const {
    if (!face_.kerns()) return 0;
    FT_Vector delta{0, 0};
    // Unfitted: a pair's kerning moves the pen by fractions of a pixel, as the advances add.
    if (FT_Get_Kerning(face_.face(), glyphs_[left].index, glyphs_[right].index, FT_KERNING_UNFITTED,
                       &delta) != 0) {
        return 0;
    }
    return delta.x;
}

template <typename Visit>
void TextRaster::walk(const std::vector<std::size_t>& glyphs, std::size_t begin, std::size_t end,
                      Visit visit) const {
    // The pen adds up unrounded values and only the visitors round it. Advances of 10.5 pixels
    // (672) put the pen at 0, 672 and 1344, so the glyphs stand at pixels 0, 10 and 21.
    long pen = 0;
    std::size_t previous = kNoGlyph;
    for (std::size_t i = begin; i < end; ++i) {
        if (glyphs[i] == kNoGlyph) continue;
        if (previous != kNoGlyph) pen += kerning(previous, glyphs[i]);
        previous = glyphs[i];
        const Glyph& glyph = glyphs_[glyphs[i]];
        visit(glyph, glyphs[i], pen);
        pen += glyph.advance;
    }
}

TextRaster::Extent TextRaster::measure(const std::vector<std::size_t>& glyphs, std::size_t begin,
                                       std::size_t end) const {
    // These starting values give an empty line no width but the face's full height, and keep minX
    // and minY from rising above 0.
    Extent extent{0, 0, 0, face_.height()};
    walk(glyphs, begin, end, [&](const Glyph& glyph, std::size_t, long pen) {
        if (glyph.width > 0 && glyph.rows > 0) {
            const long x = floorToPixel(pen) + glyph.left;
            const long y = face_.ascent() - glyph.top;
            extent.minX = static_cast<int>(
                std::clamp(std::min<long>(extent.minX, x), -kMostPixels, kMostPixels));
            // The upper bound is twice kMostPixels so that an oversized line still measures more
            // than kMostPixels, and the constructor's size check can turn it down.
            extent.maxX = static_cast<int>(std::clamp(std::max<long>(extent.maxX, x + glyph.width),
                                                      -kMostPixels, 2 * kMostPixels));
            extent.minY = std::min(extent.minY, static_cast<int>(y));
            extent.maxY = std::max(extent.maxY, static_cast<int>(y) + glyph.rows);
        }
        extent.maxX = static_cast<int>(std::clamp(
            std::max<long>(extent.maxX, floorToPixel(pen + glyph.advance)), 0L, 2 * kMostPixels));
    });
    return extent;
}

void TextRaster::place(const std::vector<std::size_t>& glyphs, std::size_t begin, std::size_t end,
                       int x, int top) {
    walk(glyphs, begin, end, [&](const Glyph& glyph, std::size_t index, long pen) {
        if (glyph.width > 0 && glyph.rows > 0) {
            placed_.push_back({index, x + static_cast<int>(floorToPixel(pen)) + glyph.left,
                               top + face_.ascent() - glyph.top});
        }
    });
}

void TextRaster::draw(Color color, std::uint32_t* pixels, int width, int height, int pitch) const {
    if (!pixels || width <= 0 || height <= 0) return;
    const std::uint32_t rgb =
        (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | std::uint32_t{color.b};
    const auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                static_cast<std::ptrdiff_t>(y) * pitch);
    };
    // Clear pixels keep the colour, so that a texture filtered at their edge does not darken.
    for (int y = 0; y < height; ++y) std::fill_n(row(y), width, rgb);
    for (const Placed& placed : placed_) {
        const Glyph& glyph = glyphs_[placed.glyph];
        const int left = std::max(0, placed.x);
        const int right = std::min(width, placed.x + glyph.width);
        const int top = std::max(0, placed.y);
        const int bottom = std::min(height, placed.y + glyph.rows);
        for (int y = top; y < bottom; ++y) {
            const unsigned char* coverage = coverage_.data() + glyph.coverage +
                                            static_cast<std::size_t>(y - placed.y) * glyph.width;
            std::uint32_t* out = row(y);
            for (int x = left; x < right; ++x) {
                // Adding 127 rounds to the nearest step: coverage 101 at alpha 128 gives 13055 /
                // 255 = 51, where plain division would give 50.
                const std::uint32_t alpha =
                    (coverage[x - placed.x] * std::uint32_t{color.a} + 127) / 255;
                if (alpha > (out[x] >> 24)) out[x] = (alpha << 24) | rgb;
            }
        }
    }
}

}  // namespace pomelo::platform::sdl
