#pragma once

// FreeType, a font file opened once, and a face of it at one pixel size: the window's text is
// drawn from these (TextRaster.h).
//
// The file is read through its descriptor, only what FreeType asks for: the tables it keeps
// (the character map, the metrics, the kerning, the glyph locations) once, into memory, and
// each glyph's outline as it is loaded. Mapped into memory instead, the file would be resident
// far beyond those bytes, since the kernel maps the pages around every one first touched, and
// once per size if every size were a face of its own.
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

#include "platform/launch/ReadableFile.h"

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

// The first face of a font file, open for as long as this lives; every size is drawn from it.
class FontFile {
  public:
    // Null, with `error` set, when the file cannot be opened or FreeType cannot read it (not a
    // font). `freeType` must outlive the file.
    static std::unique_ptr<FontFile> open(const FreeType& freeType, const std::string& path,
                                          std::string& error);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    FT_Face face() const { return face_; }

  private:
    FontFile(ReadableFile file, std::size_t size);

    ReadableFile file_;  // read by the stream, closed after the face
    FT_StreamRec stream_{};
    FT_Face face_ = nullptr;
};

class FontFace {
  public:
    // `file`'s face at `pixelSize` pixels per em; null, with `error` set, when FreeType cannot
    // size it (a bitmap font without that size). `file` must outlive the face.
    static std::unique_ptr<FontFace> open(const FontFile& file, int pixelSize, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The file's face, set to this size until another size of it is asked for.
    FT_Face face() const;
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
    FontFace(FT_Face face, FT_Size size, int pixelSize);

    FT_Face face_;
    FT_Size size_;
    int pixelSize_;
    int ascent_ = 0;
    int descent_ = 0;
    int height_ = 0;
    int lineSkip_ = 0;
};

}  // namespace pomelo::platform::sdl
