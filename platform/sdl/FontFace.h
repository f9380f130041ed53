#pragma once

// FreeType, and a font face at one pixel size, read from bytes that stay mapped (MappedFile.h)
// for as long as the face is open: the window's text is drawn from these (TextRaster.h).
//
// The line's measures are the ones the game's text had when SDL_ttf drew it, so that its
// screens keep their look: the ascent, the descent and the line's height are the font's
// design ascender, descender and ascender minus descender scaled to the size and each rounded
// up to a whole pixel (the descent, being below the baseline, is negative), and the lines of a
// wrapped text lie the font's scaled line gap apart, rounded up the same way.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <memory>
#include <string>

namespace pomelo::platform::sdl {

// The FreeType library, which every face is opened with and must outlive.
class FreeType {
  public:
    // Null, with `error` set, when FreeType cannot start (out of memory).
    static std::unique_ptr<FreeType> start(std::string& error);
    ~FreeType();
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    FT_Library library() const { return library_; }

  private:
    explicit FreeType(FT_Library library) : library_(library) {}
    FT_Library library_;
};

// FreeType's reason for `error`, as a phrase.
std::string freeTypeError(FT_Error error);

class FontFace {
  public:
    // The first face of the font in `bytes`, set to `pixelSize` pixels per em; null, with
    // `error` set, when FreeType cannot read it (not a font, a bitmap font without that size).
    // The bytes are not copied: they must outlive the face.
    static std::unique_ptr<FontFace> open(const FreeType& freeType, const void* bytes,
                                          std::size_t size, int pixelSize, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face face() const { return face_; }
    int pixelSize() const { return pixelSize_; }
    // Pixels from the top of a line to its baseline.
    int ascent() const { return ascent_; }
    // Pixels from the baseline to the bottom of a line, negative (below it).
    int descent() const { return descent_; }
    // A line's height: ascent() - descent() as the font designs it, rounded up once.
    int height() const { return height_; }
    // From one wrapped line's top to the next one's.
    int lineSkip() const { return lineSkip_; }
    bool kerns() const { return FT_HAS_KERNING(face_); }

  private:
    FontFace(FT_Face face, int pixelSize);

    FT_Face face_;
    int pixelSize_;
    int ascent_ = 0;
    int descent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
};

}  // namespace pomelo::platform::sdl
