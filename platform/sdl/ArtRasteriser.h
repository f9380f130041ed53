#pragma once

// The game's SVG art rasterised ahead of need, on a worker thread: requests run in the order
// they were made, and one that a frame wants now moves to the front. Nothing ever waits for
// the worker: take() hands over a raster that is ready or says it is not, and arrivalFd()
// becomes readable once art that a frame wanted has come, so that the drawing thread can draw
// without it meanwhile and pick it up when it is there. Rasterising a hostile image can take
// minutes, and cannot be cut short: the destructor leaves a worker that is at it to finish by
// itself, and frees what it made then.
//
// Holds only what was asked for and not taken yet: replace() lets go of the art of a scale that
// is gone, so that a window resized again and again holds one scale's worth. Art asked for to
// be held on disk, where a raster cache is known (keepAcrossLaunches()), is stored there and let
// go: take() reads it back at once, so that art a screen may need soon waits in the cache
// rather than in memory, and no frame goes without it.
//
// Thread-safe. The surfaces it hands out belong to the caller.

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

// Rasterises `svg` to `width` x `height` pixels, stretched to fill them.
Raster rasterise(const std::string& svg, int width, int height);

class ArtRasteriser {
  public:
    using Request = ArtRequest;
    // Where a raster waits between being made and being taken.
    enum class Held { inMemory, onDisk };

    explicit ArtRasteriser(std::filesystem::path assetDir);
    ~ArtRasteriser();
    ArtRasteriser(const ArtRasteriser&) = delete;
    ArtRasteriser& operator=(const ArtRasteriser&) = delete;

    // Queues these after what is queued already; one already requested is not asked again.
    // On disk only where a cache is known and the raster can be stored there; one asked for
    // already stays where it was asked to be.
    void request(const std::vector<Request>& requests, Held held = Held::inMemory);
    // Asks for `requests` instead of everything else not taken yet: the rest is dropped from
    // the queue, freed when ready, and freed as soon as it is ready when under way. What both
    // ask for stays where it is.
    void replace(const std::vector<Request>& requests, Held held = Held::inMemory);
    // The raster of `name` at `width` x `height` when it is ready, handed over and forgotten (a
    // second take() asks for it again). Otherwise nothing, at once: it goes to the front of the
    // queue (asked for now if it never was), and arrivalFd() becomes readable when it is ready.
    std::optional<Raster> take(const std::string& name, int width, int height);

    // Keeps the rasters of `requests` from one launch to the next in `cache`: each comes from
    // there when an earlier launch stored it, and is stored once made. Room is made for them in the
    // cache first. Asked before they are requested, so that the worker knows them.
    void keepAcrossLaunches(const RasterCache& cache, const std::vector<Request>& requests);

    // How many rasters came from the cache rather than the rasteriser, since this was made.
    std::size_t takenFromCache() const;

    // Readable once art that take() did not find ready has been rasterised.
    int arrivalFd() const;
    // Makes arrivalFd() unreadable again; whether any art had arrived.
    bool takeArrivals();

    // How many images are asked for and not taken: queued, under way or ready.
    std::size_t held() const;
    // How many of those are ready in memory, and how many wait in the cache.
    std::size_t readyInMemory() const;
    std::size_t waitingOnDisk() const;

  private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);

    // Shared with the worker, which may outlive this.
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// The requests for the images of `pictures` at the sizes `viewport` draws them, after `into`.
void appendArtRequests(std::vector<ArtRasteriser::Request>& into, const DrawList& pictures,
                       const Viewport& viewport);

// Asks `rasteriser` for the images of `pictures` at the sizes `viewport` draws them.
void requestArt(ArtRasteriser& rasteriser, const DrawList& pictures, const Viewport& viewport);

}  // namespace pomelo::platform::sdl
