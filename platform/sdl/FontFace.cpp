#include "platform/sdl/FontFace.h"

#include FT_ERRORS_H
#include FT_SIZES_H

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <utility>

namespace pomelo::platform::sdl {

namespace {

// A 26.6 fixed-point length rounded up to whole pixels.
int ceilToPixels(FT_Long length) {
    return static_cast<int>((length + 63) >> 6);
}

// FreeType's reads: `count` bytes at `offset`, or with no count a seek, which succeeds (0)
// within the file.
unsigned long readAt(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                     unsigned long count) {
    if (count == 0) return offset > stream->size ? 1 : 0;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

// The descriptor is the file's, closed with it.
void closeNothing(FT_Stream) {}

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

std::unique_ptr<FontFile> FontFile::open(const FreeType& freeType, const std::string& path,
                                         std::string& error) {
    ReadableFile readable = ReadableFile::open(path);
    if (!readable.isOpen()) {
        error = readable.error();
        return nullptr;
    }
    const std::size_t size = readable.size().value_or(0);
    if (size == 0 || size > static_cast<std::size_t>(LONG_MAX)) {
        error = size == 0 ? "empty" : "too large";
        return nullptr;
    }
    std::unique_ptr<FontFile> file(new FontFile(std::move(readable), size));
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->stream_;
    if (const FT_Error failed = FT_Open_Face(freeType.library(), &args, 0, &file->face_)) {
        // FreeType has let go of the face it began: nothing is left to close but the file.
        file->face_ = nullptr;
        error = freeTypeError(failed);
        return nullptr;
    }
    return file;
}

FontFile::FontFile(ReadableFile file, std::size_t size) : file_(std::move(file)) {
    stream_.size = static_cast<unsigned long>(size);
    stream_.descriptor.value = file_.fd();
    stream_.read = readAt;
    stream_.close = closeNothing;
}

FontFile::~FontFile() {
    if (face_) FT_Done_Face(face_);
}

std::unique_ptr<FontFace> FontFace::open(const FontFile& file, int pixelSize, std::string& error) {
    if (pixelSize <= 0) {
        error = "no pixel size";
        return nullptr;
    }
    FT_Face face = file.face();
    FT_Size size = nullptr;
    FT_Error failed = FT_New_Size(face, &size);
    if (!failed) failed = FT_Activate_Size(size);
    // At 72 dots per inch a point is a pixel: the size asked for is the em's height in pixels.
    if (!failed)
        failed = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 72, 72);
    if (failed) {
        if (size) FT_Done_Size(size);
        error = freeTypeError(failed);
        return nullptr;
    }
    return std::unique_ptr<FontFace>(new FontFace(face, size, pixelSize));
}

FontFace::FontFace(FT_Face face, FT_Size size, int pixelSize)
    : face_(face), size_(size), pixelSize_(pixelSize) {
    if (FT_IS_SCALABLE(face)) {
        const FT_Fixed scale = size->metrics.y_scale;
        ascent_ = ceilToPixels(FT_MulFix(face->ascender, scale));
        descent_ = ceilToPixels(FT_MulFix(face->descender, scale));
        height_ = ceilToPixels(FT_MulFix(face->ascender - face->descender, scale));
        lineSkip_ = ceilToPixels(FT_MulFix(face->height, scale));
    } else {
        // A bitmap font's strike says its own measures.
        const FT_Size_Metrics& metrics = size->metrics;
        ascent_ = ceilToPixels(metrics.ascender);
        descent_ = ceilToPixels(metrics.descender);
        height_ = ceilToPixels(metrics.ascender - metrics.descender);
        lineSkip_ = ceilToPixels(metrics.height);
    }
}

FontFace::~FontFace() {
    FT_Done_Size(size_);
}

FT_Face FontFace::face() const {
    // A size of the face's own cannot fail to be made its active one.
    FT_Activate_Size(size_);
    return face_;
}

}  // namespace pomelo::platform::sdl
