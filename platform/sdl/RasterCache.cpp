/*
 * Saves rasterised pixels as a fixed header followed by raw rows, and hands them back only when
 * the header and the exact file length agree with the request. Reading goes through open(), which
 * checks the file and leaves the descriptor just past the header: holds() stops there, load() goes
 * on to the rows. Writing goes through store(), whose Written owns a temporary file until commit()
 * renames it. A file's modification time is the record of its last use: open() refreshes it and
 * makeRoomFor() sorts by it.
 */
#include "platform/sdl/RasterCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace pomelo::platform::sdl {

namespace {

namespace fs = std::filesystem;

constexpr std::array<char, 8> kMagic = {'P', 'O', 'M', 'R', 'A', 'S', 'T', '1'};
constexpr const char* kSuffix = ".raster";

// What a stored raster says of itself, before its rows of width * 4 bytes.
struct Header {
    // The struct goes to disk as it lies in memory, 48 bytes without padding, so a change to its
    // fields or their order needs a new magic for older files to be misses.
    std::array<char, 8> magic = kMagic;
    std::uint32_t askedWidth = 0;   // the size asked for; the rasteriser may keep the
    std::uint32_t askedHeight = 0;  // image's proportions inside it
    std::uint32_t width = 0;        // the pixels'
    std::uint32_t height = 0;
    std::uint32_t format = 0;  // an SDL_PixelFormatEnum of 4 bytes a pixel
    std::uint32_t opaque = 0;
    std::uint64_t source = 0;      // the SVG source's digest
    std::uint64_t rasteriser = 0;  // SDL_image's version, which the pixels depend on
};

// The version built against (the window links SDL_image's archive): IMG_Linked_Version would
// pull in every decoder the archive has.
constexpr std::uint64_t kRasteriserVersion = (std::uint64_t{SDL_IMAGE_MAJOR_VERSION} << 32) |
                                             (std::uint64_t{SDL_IMAGE_MINOR_VERSION} << 16) |
                                             SDL_IMAGE_PATCHLEVEL;

// Both formats take 4 bytes a pixel, which the row and length sums here rely on; the first has no
// alpha. store() and open() both ask, so another format is neither written nor accepted.
bool isStoredFormat(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ABGR8888;
}

// Loops because one read may return fewer bytes than asked. End of file before `size` bytes counts
// as failure, as does an error.
bool readAll(int fd, void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t got = ::read(fd, at, size);
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const void* from, std::size_t size) {
    const auto* at = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t put = ::write(fd, at, size);
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

// Sole owner of the descriptor: a move leaves -1 behind, so it is closed once.
struct RasterCache::OpenFile {
    int fd = -1;
    Header header;
    OpenFile(int descriptor, const Header& read) : fd(descriptor), header(read) {}
    OpenFile(OpenFile&& other) noexcept : fd(std::exchange(other.fd, -1)), header(other.header) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    OpenFile& operator=(OpenFile&&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// FNV-1a: a source that changes by a byte gets another digest.
std::uint64_t RasterCache::digestOf(std::string_view svg) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : svg) {
        // Through unsigned char, because a signed char of 0x80 or more would be sign-extended and
        // flip the upper bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::optional<fs::path> RasterCache::userDir() {
    // The XDG base directories: a relative path there is to be ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return fs::path(cache) / "pomelo" / "rasters";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / ".cache" / "pomelo" / "rasters";
    return std::nullopt;
}

fs::path RasterCache::fileOf(const std::string& name, int width, int height) const {
    // Asset names may have folders (icon/pomelo): one flat directory all the same.
    std::string flat = name;
    // "icon/pomelo" at 64 x 64 becomes "icon-pomelo-64x64.raster". Names that differ only in '/'
    // and '-' share a file, and the source digest in the header tells them apart.
    std::replace(flat.begin(), flat.end(), '/', '-');
    return dir_ / (flat + "-" + std::to_string(width) + "x" + std::to_string(height) + kSuffix);
}

std::optional<RasterCache::OpenFile> RasterCache::open(const std::string& name, int width,
                                                       int height, std::uint64_t digest) const {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Not blocked by a named pipe left in its place: only a regular file is read.
    const int fd = ::open(fileOf(name, width, height).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    Header header;
    // Owns the descriptor before the first check, so that every return below closes it.
    OpenFile stored(fd, header);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !readAll(fd, &stored.header, sizeof stored.header)) {
        return std::nullopt;
    }
    const Header& h = stored.header;
    // The pixels fit in the size asked for.
    if (h.magic != kMagic || h.askedWidth != static_cast<std::uint32_t>(width) ||
        h.askedHeight != static_cast<std::uint32_t>(height) || h.width == 0 || h.height == 0 ||
        h.width > h.askedWidth || h.height > h.askedHeight || !isStoredFormat(h.format) ||
        h.opaque > 1 || h.source != digest || h.rasteriser != kRasteriserVersion) {
        return std::nullopt;
    }
    // Widened before multiplying, so the product is not taken in 32 bits. A 100 x 50 raster has
    // 20000 bytes of pixels, and its file must be exactly 20048 long with the header.
    const std::size_t pixelBytes = static_cast<std::size_t>(h.width) * 4 * h.height;
    if (static_cast<std::size_t>(info.st_size) != sizeof h + pixelBytes) return std::nullopt;
    // Used now: the last to go when room is made.
    ::futimens(fd, nullptr);
    return stored;
}

bool RasterCache::holds(const std::string& name, int width, int height,
                        std::uint64_t digest) const {
    return open(name, width, height, digest).has_value();
}

std::optional<Raster> RasterCache::load(const std::string& name, int width, int height,
                                        std::uint64_t digest) const {
    const std::optional<OpenFile> stored = open(name, width, height, digest);
    if (!stored) return std::nullopt;
    const Header& header = stored->header;
    const auto rowBytes = static_cast<std::size_t>(header.width) * 4;
    const std::size_t pixelBytes = rowBytes * header.height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(header.width), static_cast<int>(header.height), 32, header.format);
    if (!surface) return std::nullopt;
    auto* pixels = static_cast<char*>(surface->pixels);
    bool whole = true;
    // SDL chooses the pitch, and may pad rows. The file holds none of that padding, so padded
    // surfaces are filled a row at a time.
    if (static_cast<std::size_t>(surface->pitch) == rowBytes) {
        whole = readAll(stored->fd, pixels, pixelBytes);
    } else {
        for (int y = 0; whole && y < surface->h; ++y)
            whole = readAll(stored->fd, pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                            rowBytes);
    }
    // The length matched in open(), but the read can still fail; the surface has not been handed
    // over yet, so it is freed here.
    if (!whole) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    return Raster{surface, header.opaque == 1};
}

RasterCache::Written::Written(int fd, std::string temporary, fs::path final)
    : fd_(fd), temporary_(std::move(temporary)), final_(std::move(final)) {}

RasterCache::Written::Written(Written&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      final_(std::move(other.final_)) {}

RasterCache::Written& RasterCache::Written::operator=(Written&& other) noexcept {
    if (this != &other) {
        // The file held until now was never committed, so it is removed before the other's is
        // taken over.
        drop();
        fd_ = std::exchange(other.fd_, -1);
        temporary_ = std::move(other.temporary_);
        final_ = std::move(other.final_);
    }
    return *this;
}

RasterCache::Written::~Written() {
    drop();
}

// An fd_ of -1 means there is nothing to undo: default-made, moved from, committed or already
// dropped. That makes a second call harmless.
void RasterCache::Written::drop() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool RasterCache::Written::commit() {
    if (fd_ < 0) return false;
    // Synced before the rename: the other way round, a crash could leave the final name on a file
    // whose pixels never reached the disk.
    if (::fdatasync(fd_) != 0 || ::rename(temporary_.c_str(), final_.c_str()) != 0) {
        drop();
        return false;
    }
    ::close(fd_);
    // Marks the file as handed over; otherwise the destructor would close the descriptor again and
    // unlink the temporary name.
    fd_ = -1;
    return true;
}

RasterCache::Written RasterCache::store(const std::string& name, int width, int height,
                                        std::string_view svg, const Raster& raster) const {
    SDL_Surface* surface = raster.surface;
    // Refuses what open() would turn down later, such as pixels larger than the size asked for,
    // and surfaces that need a lock, since the pixels are read directly.
    if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > width ||
        surface->h > height || SDL_MUSTLOCK(surface) || !isStoredFormat(surface->format->format)) {
        return {};
    }
    std::error_code ignored;
    // A failure here needs no check of its own: without the directory, mkostemp fails next.
    fs::create_directories(dir_, ignored);
    // In the same directory as the final name, since a rename cannot cross file systems. mkostemp
    // replaces the X's in this string, so it is copied into Written only afterwards.
    std::string temporary = (dir_ / ".writing-XXXXXX").string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    Written written(fd, temporary, fileOf(name, width, height));
    Header header;
    header.askedWidth = static_cast<std::uint32_t>(width);
    header.askedHeight = static_cast<std::uint32_t>(height);
    header.width = static_cast<std::uint32_t>(surface->w);
    header.height = static_cast<std::uint32_t>(surface->h);
    header.format = surface->format->format;
    header.opaque = raster.opaque ? 1 : 0;
    header.source = digestOf(svg);
    header.rasteriser = kRasteriserVersion;
    const auto rowBytes = static_cast<std::size_t>(surface->w) * 4;
    // One write for the pixels where their rows lie end to end, as the rasteriser's do.
    bool whole = writeAll(fd, &header, sizeof header);
    if (static_cast<std::size_t>(surface->pitch) == rowBytes) {
        whole = whole && writeAll(fd, surface->pixels, rowBytes * header.height);
    } else {
        for (int y = 0; whole && y < surface->h; ++y) {
            whole = writeAll(fd,
                             static_cast<const char*>(surface->pixels) +
                                 static_cast<std::ptrdiff_t>(y) * surface->pitch,
                             rowBytes);
        }
    }
    // `written` goes out of scope here and removes the partial file.
    if (!whole) return {};
    return written;
}

void RasterCache::makeRoomFor(const std::vector<ArtRequest>& kept) const {
    // Built by fileOf(), from the same dir_ the iterator below starts at, so the paths compare
    // equal.
    std::vector<fs::path> keep;
    for (const ArtRequest& request : kept)
        keep.push_back(fileOf(request.name, request.width, request.height));
    struct Stored {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Stored> others;
    std::uintmax_t total = 0;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator it(dir_, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        const std::string file = path.filename().string();
        std::error_code unreadable;
        const fs::file_time_type used = fs::last_write_time(path, unreadable);
        if (unreadable) continue;
        // What a write cut short left behind; one under way now is another window's.
        if (file.starts_with(".writing-")) {
            // A Written left uncommitted for over a minute after its last write loses its file
            // here, and its commit() then returns false.
            if (now - used > std::chrono::minutes(1)) fs::remove(path, unreadable);
            continue;
        }
        // Only what this class writes.
        if (!file.ends_with(kSuffix)) continue;
        const std::uintmax_t size = fs::file_size(path, unreadable);
        if (unreadable) continue;
        // Kept rasters count towards the total but are never candidates, so if they alone exceed
        // the budget, all the others go and the total stays above it.
        total += size;
        if (std::find(keep.begin(), keep.end(), path) == keep.end())
            others.push_back({path, used, size});
    }
    std::sort(others.begin(), others.end(),
              [](const Stored& a, const Stored& b) { return a.used < b.used; });
    // Oldest first. With a budget of 48 MB, 20 MB kept and others of 10, 15 and 12 MB from oldest
    // to newest, the total is 57; removing the 10 leaves 47, and the loop stops.
    for (const Stored& stored : others) {
        if (total <= budget_) break;
        std::error_code ignored;
        // Only a removal that succeeded lowers the total; after a failed one the loop moves on to
        // the next oldest.
        if (fs::remove(stored.path, ignored)) total -= stored.size;
    }
}

}  // namespace pomelo::platform::sdl
