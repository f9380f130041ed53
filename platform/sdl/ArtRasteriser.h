#pragma once

// The game's SVG art rasterised ahead of need, on a worker thread: requests run in the order
// they were made, and whoever needs one that is still waiting moves it to the front and waits
// for that one only. Rasterising happens off the thread that draws, so no frame waits for it
// unless it asks for art nobody requested.
//
// Thread-safe. The surfaces it hands out belong to the caller.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/Viewport.h"

namespace pomelo::platform::sdl {

// One image rasterised: its pixels, and whether every one is opaque (then in a format without
// alpha, which a software renderer copies without blending).
struct Raster {
    SDL_Surface* surface = nullptr;  // null when the SVG cannot be drawn
    bool opaque = false;
};

// Rasterises `svg` to `width` x `height` pixels, stretched to fill them.
Raster rasterise(const std::string& svg, int width, int height);

class ArtRasteriser {
  public:
    struct Request {
        std::string name;  // assets/NAME.svg
        int width = 0;
        int height = 0;
    };

    explicit ArtRasteriser(std::filesystem::path assetDir);
    ~ArtRasteriser();
    ArtRasteriser(const ArtRasteriser&) = delete;
    ArtRasteriser& operator=(const ArtRasteriser&) = delete;

    // Queues these after what is queued already; one already requested is not asked again.
    void request(const std::vector<Request>& requests);
    // The raster of `name` at `width` x `height`, waiting for it if it is queued or under way.
    // Nothing if it was never requested, or was taken already: the caller rasterises it.
    std::optional<Raster> take(const std::string& name, int width, int height);

  private:
    std::optional<std::string> source(const std::string& name) const;
    using Key = std::tuple<std::string, int, int>;
    enum class State { queued, underWay, done };
    struct Job {
        State state = State::queued;
        Raster raster;
    };

    void work();

    std::filesystem::path assetDir_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Key> queue_;
    std::map<Key, Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

// Asks `rasteriser` for the images of `pictures` at the sizes `viewport` draws them: the
// scale in use, or a new one after a resize.
void requestArt(ArtRasteriser& rasteriser, const DrawList& pictures, const Viewport& viewport);

}  // namespace pomelo::platform::sdl
