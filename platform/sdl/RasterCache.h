#pragma once

// Rasters kept on disk: the first picture's from one launch to the next, so that a window opened
// again shows its title without rasterising its art again, and the art of screens one press
// away while they are not shown, so that it waits there rather than in memory. Each is a file
// of its own, named by the image and its pixel size, holding the pixels exactly as the
// rasteriser made them, with what they were made from: the SVG source's digest and SDL_image's
// version. A file that does not
// match what is asked for now, in any of these or in its length (cut short, another version's,
// another source's, not a regular file), is a miss, and the raster is made and stored again.
//
// Holds a bounded amount: makeRoomFor() keeps the rasters a launch is about to use and removes
// the least recently used of the others until all of them fit in the budget, so that a window
// opened at one scale and then another (a laptop's display and a monitor's) keeps both, while
// one opened at scale after scale holds no more than the budget. A file is written beside its
// final name and renamed over it once synced, so a reader finds the old file or the new one
// whole, also when two windows start at once. Problems (a full disk, a directory that cannot be
// made) only cost the raster being made next time: nothing is reported.
//
// The directory is $XDG_CACHE_HOME/pomelo/rasters, or ~/.cache/pomelo/rasters; none when neither
// is known.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/Raster.h"

namespace pomelo::platform::sdl {

class RasterCache {
  public:
    // Enough for every screen's art at scales 2 and 4 together (about 31 MB), with room to
    // spare.
    static constexpr std::uintmax_t kBudget = 48u << 20;

    explicit RasterCache(std::filesystem::path dir, std::uintmax_t budget = kBudget)
        : dir_(std::move(dir)), budget_(budget) {}

    // The user's cache directory for rasters, from the environment.
    static std::optional<std::filesystem::path> userDir();

    // What names the source a raster was made from: its SVG's digest.
    static std::uint64_t digestOf(std::string_view svg);

    // The raster of `name` at `width` x `height` made from `svg`, when one is stored; the
    // surface is the caller's.
    std::optional<Raster> load(const std::string& name, int width, int height,
                               std::string_view svg) const {
        return load(name, width, height, digestOf(svg));
    }
    // The same, for the source of `digest`.
    std::optional<Raster> load(const std::string& name, int width, int height,
                               std::uint64_t digest) const;
    // Whether that raster is stored whole, without reading its pixels; it counts as used.
    bool holds(const std::string& name, int width, int height, std::uint64_t digest) const;
    // A raster written beside its final name: it takes that name when committed (synced
    // first, so that a crash leaves the old file or the whole new one), and is removed when
    // dropped uncommitted.
    class Written {
      public:
        Written() = default;
        Written(int fd, std::string temporary, std::filesystem::path final);
        Written(Written&& other) noexcept;
        Written& operator=(Written&& other) noexcept;
        ~Written();
        // Whether the raster now has its name (false when nothing was written).
        bool commit();

      private:
        void drop();
        int fd_ = -1;
        std::string temporary_;
        std::filesystem::path final_;
    };
    // Writes `raster`, made from `svg` for `name` at `width` x `height` (its pixels may be
    // fewer: the rasteriser keeps an image's proportions), at once, so the surface may go
    // before the commit. Nothing is written for a surface it cannot store, or when the
    // directory cannot be written.
    Written store(const std::string& name, int width, int height, std::string_view svg,
                  const Raster& raster) const;
    // Removes the least recently used rasters other than those of `kept` until what is stored
    // fits in the budget; a raster is used when stored or loaded.
    void makeRoomFor(const std::vector<ArtRequest>& kept) const;

  private:
    std::filesystem::path fileOf(const std::string& name, int width, int height) const;
    struct OpenFile;
    // The stored raster's file, open and checked against what is asked for, or none.
    std::optional<OpenFile> open(const std::string& name, int width, int height,
                                 std::uint64_t digest) const;

    std::filesystem::path dir_;
    std::uintmax_t budget_;
};

}  // namespace pomelo::platform::sdl
