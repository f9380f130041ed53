#include "platform/sdl/FontFace.h"

#include FT_ERRORS_H

#include <climits>
#include <cstdio>

namespace pomelo::platform::sdl {

namespace {

// A 26.6 fixed-point length rounded up to whole pixels.
int ceilToPixels(FT_Long length) {
    return static_cast<int>((length + 63) >> 6);
}

}  // namespace

std::unique_ptr<FreeType> FreeType::start(std::string& error) {
    FT_Library library = nullptr;
    if (const FT_Error failed = FT_Init_FreeType(&library)) {
        error = "FreeType cannot start: " + freeTypeError(failed);
        return nullptr;
    }
    return std::unique_ptr<FreeType>(new FreeType(library));
}

FreeType::~FreeType() {
    FT_Done_FreeType(library_);
}

std::string freeTypeError(FT_Error error) {
    // Debian's FreeType keeps its messages; a build without them still says which error.
    if (const char* message = FT_Error_String(error)) return message;
    char code[32];
    std::snprintf(code, sizeof code, "FreeType error 0x%02x", static_cast<unsigned>(error));
    return code;
}

std::unique_ptr<FontFace> FontFace::open(const FreeType& freeType, const void* bytes,
                                         std::size_t size, int pixelSize, std::string& error) {
    if (size > static_cast<std::size_t>(LONG_MAX) || pixelSize <= 0) {
        error = size > static_cast<std::size_t>(LONG_MAX) ? "too large" : "no pixel size";
        return nullptr;
    }
    FT_Face face = nullptr;
    FT_Error failed = FT_New_Memory_Face(freeType.library(), static_cast<const FT_Byte*>(bytes),
                                         static_cast<FT_Long>(size), 0, &face);
    // At 72 dots per inch a point is a pixel: the size asked for is the em's height in pixels.
    if (!failed)
        failed = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 72, 72);
    if (failed) {
        if (face) FT_Done_Face(face);
        error = freeTypeError(failed);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(face, pixelSize));
}

FontFace::FontFace(FT_Face face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed scale = face->size->metrics.y_scale;
        ascent_ = ceilToPixels(FT_MulFix(face->ascender, scale));
        descent_ = ceilToPixels(FT_MulFix(face->descender, scale));
        height_ = ceilToPixels(FT_MulFix(face->ascender - face->descender, scale));
        lineSkip_ = ceilToPixels(FT_MulFix(face->height, scale));
    } else {
        // A bitmap font's strike says its own measures.
        const FT_Size_Metrics& metrics = face->size->metrics;
        ascent_ = ceilToPixels(metrics.ascender);
        descent_ = ceilToPixels(metrics.descender);
        height_ = ceilToPixels(metrics.ascender - metrics.descender);
        lineSkip_ = ceilToPixels(metrics.height);
    }
}

FontFace::~FontFace() {
    FT_Done_Face(face_);
}

}  // namespace pomelo::platform::sdl
