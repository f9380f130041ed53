#pragma once

// A text laid out in a font face and drawn into 32-bit ARGB pixels, with FreeType alone: the
// window's words, titles and paragraphs (TextureCache.h makes them textures).
//
// The text is UTF-8; a byte that does not belong to a well-formed character stands for U+FFFD.
// Each character is the face's glyph for it (the face's missing-glyph box where it has none),
// hinted and antialiased as FreeType does by default, and the pen moves by each glyph's advance
// and the font's kerning of the pair, in 26.6 fixed point, each glyph standing at the whole
// pixel its pen position falls in. A line is as wide as its glyphs' ink and advances reach, and
// as high as the face's line (FontFace.h); a text of one line grows to hold ink that stands
// above or below that, where lines of a broken text keep to their height (clipped).
//
// A wrapped text breaks at each '\n' (or "\r\n") and between words, keeping on a line each word
// that fits in the wrap width with the space after it; a word wider than that stands alone on its
// line, overflowing it. Its lines lie the face's line skip apart; a text broken onto several lines
// is as wide as the wrap width (or its widest line, where a word overflows), each line aligned
// left, centred (an odd pixel of room on its left) or right within it, the space it broke at
// counted in its width. These are the wrapped lines the game's screens had with SDL_ttf.
//
// Drawn, every pixel is the text's colour, its alpha the glyphs' coverage times the colour's
// alpha (where glyphs overlap, the greater); nothing is written outside the pixels given.
//
// Lacks: shaping (ligatures, marks placed on their bases, right-to-left and complex scripts);
// breaking at anything but spaces (hyphens, ideographs); tabs as anything but a glyph.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/sdl/FontFace.h"

namespace pomelo::platform::sdl {

// The character that starts at `text[at]`, `at` moved past it: U+FFFD for a byte that starts
// no well-formed character (overlong, a surrogate, beyond U+10FFFF, cut short), `at` then moved
// past the bytes that could still have been one. `at` must be before the end.
char32_t decodeUtf8(std::string_view text, std::size_t& at);

class TextRaster {
  public:
    // `text` laid out in `face`, on one line when `wrapWidth` is 0, else broken at `wrapWidth`
    // pixels. The face must outlive this; the text need not.
    TextRaster(const FontFace& face, std::string_view text, int wrapWidth, TextAlignment alignment);

    // The pixels the text needs: 0 wide for a text with no glyph.
    int width() const { return width_; }
    int height() const { return height_; }
    int lineCount() const { return lines_; }

    // Sets every one of `width` x `height` pixels in rows `pitch` bytes apart (ARGB8888, as
    // SDL_PIXELFORMAT_ARGB8888 packs them): the text drawn at the top left, clipped to them.
    void draw(Color color, std::uint32_t* pixels, int width, int height, int pitch) const;

  private:
    // A glyph of the text, rendered once however often the text uses it.
    struct Glyph {
        unsigned index = 0;
        long advance = 0;  // 26.6
        int left = 0;      // from the pen to the ink's left edge
        int top = 0;       // from the baseline up to the ink's top edge
        int width = 0;
        int rows = 0;
        std::size_t coverage = 0;  // where its rows start in coverage_, `width` bytes each
    };
    struct Placed {
        std::size_t glyph;
        int x;  // the ink's top left in the picture
        int y;
    };
    // A line's ink and advances, from its pen's start.
    struct Extent {
        int minX = 0;
        int maxX = 0;
        int minY = 0;  // from the line's top
        int maxY = 0;
    };

    std::size_t glyphFor(char32_t character);
    Extent measure(const std::vector<std::size_t>& glyphs, std::size_t begin,
                   std::size_t end) const;
    long kerning(std::size_t left, std::size_t right) const;
    // Calls `visit(glyph, index, pen)` for each glyph of glyphs[begin, end), the pen (26.6, from
    // the line's start) where it stands once the pair it ends is kerned.
    template <typename Visit>
    void walk(const std::vector<std::size_t>& glyphs, std::size_t begin, std::size_t end,
              Visit visit) const;
    void place(const std::vector<std::size_t>& glyphs, std::size_t begin, std::size_t end, int x,
               int top);

    const FontFace& face_;
    std::vector<Glyph> glyphs_;
    std::vector<unsigned char> coverage_;
    std::vector<Placed> placed_;
    int width_ = 0;
    int height_ = 0;
    int lines_ = 0;
};

}  // namespace pomelo::platform::sdl
