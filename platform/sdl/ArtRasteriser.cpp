#include "platform/sdl/ArtRasteriser.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/sdl/AssetFile.h"

namespace pomelo::platform::sdl {

namespace {

using Key = std::tuple<std::string, int, int>;

Key keyOf(const ArtRasteriser::Request& request) {
    return {request.name, request.width, request.height};
}

// Answers false for a layout it cannot read directly, which only costs the slower blended drawing.
bool isOpaque(SDL_Surface* surface) {
    const Uint32 alpha = surface->format->Amask;
    if (alpha == 0) return true;
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & alpha) != alpha) return false;
        }
    }
    return true;
}

// The opaque RGBA raster that SDL_image makes, as the window's usual format without alpha,
// converted where it lies: SDL's conversion would hold the image twice while it ran (9 MiB
// more for a backdrop at scale 4). The bytes are those SDL_ConvertSurfaceFormat writes, the
// unused byte zero. Null, with `surface` left as it was, for any other kind of surface.
SDL_Surface* withoutAlphaInPlace(SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(surface) ||
        (surface->flags & SDL_PREALLOC) != 0) {
        return nullptr;
    }
    SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormatFrom(
        surface->pixels, surface->w, surface->h, 32, surface->pitch, SDL_PIXELFORMAT_RGB888);
    if (!solid) return nullptr;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 abgr = row[x];
            row[x] = ((abgr & 0xffu) << 16) | (abgr & 0xff00u) | ((abgr >> 16) & 0xffu);
        }
    }
    // SDL has no call that relabels a surface's pixels: the new surface takes them over, and
    // frees them as they were allocated.
    solid->flags = (solid->flags & ~Uint32{SDL_PREALLOC}) | (surface->flags & SDL_SIMD_ALIGNED);
    surface->flags |= SDL_PREALLOC;
    SDL_FreeSurface(surface);
    return solid;
}

}  // namespace

Raster rasterise(const std::string& svg, int width, int height) {
    // SDL_image leaks what it parsed of an image drawn at no size or read from no bytes.
    if (width <= 0 || height <= 0 || svg.empty()) return {};
    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!data) return {};
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(data, width, height);
    SDL_RWclose(data);
    if (!surface) return {};
    Raster raster{surface, isOpaque(surface)};
    if (raster.opaque) {
        // Without alpha, and in the usual window format, a software renderer copies the rows
        // straight instead of blending each pixel.
        if (SDL_Surface* solid = withoutAlphaInPlace(surface)) {
            raster.surface = solid;
        } else if (SDL_Surface* copy =
                       SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(surface);
            raster.surface = copy;
        }
    }
    return raster;
}

struct ArtRasteriser::Shared {
    // onDisk: stored in the cache, nothing held; take() reads it back.
    enum class State { queued, underWay, done, onDisk };
    struct Job {
        State state = State::queued;
        Raster raster;
        bool wanted = false;       // a take() found it not ready: its arrival wakes the taker
        bool withdrawn = false;    // under way but no longer asked for: freed when done
        bool toDisk = false;       // to be held on disk rather than in memory, where it can
        std::uint64_t digest = 0;  // of the source it was made from, once on disk
    };

    explicit Shared(std::filesystem::path dir) : assetDir(std::move(dir)) {
        // Non-blocking at both ends: signalArrival() runs with the mutex held and must not wait on
        // a full pipe, and takeArrivals() reads until the pipe is empty.
        if (pipe2(arrival, O_CLOEXEC | O_NONBLOCK) != 0) arrival[0] = arrival[1] = -1;
    }
    ~Shared() {
        for (auto& [key, job] : jobs) {
            if (job.raster.surface) SDL_FreeSurface(job.raster.surface);
        }
        for (const int fd : arrival) {
            if (fd >= 0) close(fd);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // Takes `key` off the queue, where it is (its job stays).
    void unqueue(const Key& key) {
        const auto it = std::find(queue.begin(), queue.end(), key);
        if (it != queue.end()) queue.erase(it);
    }
    void signalArrival() const {
        const char byte = 1;
        // A full pipe is readable already.
        [[maybe_unused]] const ssize_t written = write(arrival[1], &byte, 1);
    }

    const std::filesystem::path assetDir;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Key> queue;
    std::map<Key, Job> jobs;
    std::optional<RasterCache> cache;
    std::set<Key> kept;  // what the cache keeps across launches
    std::size_t fromCache = 0;
    bool stopping = false;
    int arrival[2] = {-1, -1};
};

ArtRasteriser::ArtRasteriser(std::filesystem::path assetDir)
    : shared_(std::make_shared<Shared>(std::move(assetDir))),
      worker_([shared = shared_] { work(shared); }) {}

ArtRasteriser::~ArtRasteriser() {
    bool busy = false;
    {
        // Setting the flag and looking for work under way happen under one lock, so a worker found
        // idle cannot start another image and the join is short.
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        for (const auto& [key, job] : shared_->jobs)
            busy = busy || job.state == Shared::State::underWay;
    }
    shared_->changed.notify_all();
    // An image under way may take minutes: its worker finishes it alone, and then lets go.
    if (busy) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

void ArtRasteriser::request(const std::vector<Request>& requests, Held held) {
    {
        std::lock_guard lock(shared_->mutex);
        for (const Request& r : requests) {
            if (r.width <= 0 || r.height <= 0) continue;
            Key key = keyOf(r);
            auto [it, added] = shared_->jobs.try_emplace(key);
            Shared::Job& job = it->second;
            if (!added) job.withdrawn = false;
            if (held == Held::onDisk) {
                // One asked for in memory already stays so: the first frame's art.
                if (added) job.toDisk = true;
            } else {
                job.toDisk = false;
                // Wanted in memory after all: read back ahead of need.
                if (job.state == Shared::State::onDisk) {
                    job.state = Shared::State::queued;
                    added = true;
                }
            }
            if (added) shared_->queue.push_back(std::move(key));
        }
    }
    shared_->changed.notify_all();
}

void ArtRasteriser::replace(const std::vector<Request>& requests, Held held) {
    {
        std::set<Key> wanted;
        for (const Request& r : requests) wanted.insert(keyOf(r));
        std::lock_guard lock(shared_->mutex);
        for (auto it = shared_->jobs.begin(); it != shared_->jobs.end();) {
            Shared::Job& job = it->second;
            if (wanted.count(it->first) != 0) {
                ++it;
                continue;
            }
            switch (job.state) {
                case Shared::State::underWay:
                    job.withdrawn = true;
                    ++it;
                    continue;
                case Shared::State::queued:
                    shared_->unqueue(it->first);
                    break;
                case Shared::State::done:
                    if (job.raster.surface) SDL_FreeSurface(job.raster.surface);
                    break;
                case Shared::State::onDisk:
                    break;
            }
            it = shared_->jobs.erase(it);
        }
    }
    request(requests, held);
}

std::optional<Raster> ArtRasteriser::take(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0) return Raster{};
    std::unique_lock lock(shared_->mutex);
    const Key key{name, width, height};
    auto it = shared_->jobs.try_emplace(key).first;
    if (it->second.state == Shared::State::onDisk) {
        // Read on the spot: a frame that goes without it would show the screen half drawn.
        const std::uint64_t digest = it->second.digest;
        const std::optional<RasterCache> cache = shared_->cache;
        lock.unlock();
        std::optional<Raster> stored =
            cache ? cache->load(name, width, height, digest) : std::nullopt;
        lock.lock();
        it = shared_->jobs.try_emplace(key).first;
        if (stored) {
            ++shared_->fromCache;
            if (it->second.state == Shared::State::onDisk) shared_->jobs.erase(it);
            return stored;
        }
        // Gone from the cache since (another window made room): made again, for this frame.
        if (it->second.state == Shared::State::onDisk) {
            it->second.state = Shared::State::queued;
            it->second.toDisk = false;
            shared_->queue.push_back(key);
        }
    }
    Shared::Job& job = it->second;
    if (job.state == Shared::State::done) {
        const Raster raster = job.raster;
        shared_->jobs.erase(it);
        return raster;
    }
    job.wanted = true;
    job.withdrawn = false;
    job.toDisk = false;
    if (job.state == Shared::State::queued) {
        // Wanted now: ahead of everything only wanted some day.
        shared_->unqueue(key);
        shared_->queue.push_front(key);
        lock.unlock();
        shared_->changed.notify_all();
    }
    return std::nullopt;
}

void ArtRasteriser::keepAcrossLaunches(const RasterCache& cache,
                                       const std::vector<Request>& requests) {
    cache.makeRoomFor(requests);
    std::lock_guard lock(shared_->mutex);
    shared_->cache = cache;
    shared_->kept.clear();
    for (const Request& r : requests) shared_->kept.insert(keyOf(r));
}

std::size_t ArtRasteriser::takenFromCache() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->fromCache;
}

int ArtRasteriser::arrivalFd() const {
    return shared_->arrival[0];
}

// Several arrivals may be drained as one, so the caller should try every image it still waits for.
bool ArtRasteriser::takeArrivals() {
    bool arrived = false;
    char bytes[64];
    while (read(shared_->arrival[0], bytes, sizeof bytes) > 0) arrived = true;
    return arrived;
}

std::size_t ArtRasteriser::held() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<std::size_t>(
        std::count_if(shared_->jobs.begin(), shared_->jobs.end(),
                      [](const auto& job) { return !job.second.withdrawn; }));
}

std::size_t ArtRasteriser::waitingOnDisk() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<std::size_t>(
        std::count_if(shared_->jobs.begin(), shared_->jobs.end(),
                      [](const auto& job) { return job.second.state == Shared::State::onDisk; }));
}

std::size_t ArtRasteriser::readyInMemory() const {
    std::lock_guard lock(shared_->mutex);
    return static_cast<std::size_t>(
        std::count_if(shared_->jobs.begin(), shared_->jobs.end(), [](const auto& job) {
            return job.second.state == Shared::State::done && !job.second.withdrawn;
        }));
}

void ArtRasteriser::work(const std::shared_ptr<Shared>& shared) {
    // SDL keeps the reason for a failure (an SVG it cannot draw) in storage of this thread's
    // own, which no thread of ours but SDL's frees by itself.
    struct SdlThreadStorage {
        ~SdlThreadStorage() { SDL_TLSCleanup(); }
    } const cleanUpAtExit;
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
        if (shared->stopping) return;
        const Key key = shared->queue.front();
        shared->queue.pop_front();
        Shared::Job& started = shared->jobs[key];
        started.state = Shared::State::underWay;
        const bool toDisk = started.toDisk && !started.wanted && shared->cache;
        const std::optional<RasterCache> cache =
            toDisk || shared->kept.count(key) != 0 ? shared->cache : std::nullopt;
        lock.unlock();
        const auto& [name, width, height] = key;
        // What cannot be read comes back as nothing; the drawing thread says why when it asks.
        const std::optional<std::string> svg =
            readAssetFile(shared->assetDir / (name + ".svg")).text;
        const std::uint64_t digest = svg ? RasterCache::digestOf(*svg) : 0;
        // Held on disk and stored already: nothing to make or read.
        bool onDisk = toDisk && svg && cache->holds(name, width, height, digest);
        std::optional<Raster> stored;
        if (cache && svg && !toDisk) stored = cache->load(name, width, height, digest);
        Raster raster;
        RasterCache::Written written;
        if (!onDisk) {
            raster = stored ? *stored : svg ? rasterise(*svg, width, height) : Raster{};
            // The pixels are written out before the raster is handed over; the slow part, the
            // sync, after (or before it is let go, when it is to be held on disk).
            if (cache && svg && !stored) written = cache->store(name, width, height, *svg, raster);
        }
        lock.lock();
        if (stored) ++shared->fromCache;
        if (toDisk && !onDisk && !shared->stopping && !shared->jobs[key].wanted) {
            lock.unlock();
            onDisk = written.commit();
            lock.lock();
        }
        Shared::Job& job = shared->jobs[key];
        if (shared->stopping || job.withdrawn) {
            if (raster.surface) SDL_FreeSurface(raster.surface);
            shared->jobs.erase(key);
            if (shared->stopping) return;
            continue;
        }
        // On disk, unless a frame came to want it while it was made: then it is handed over.
        // One wanted while its file was only checked is read by the taker, woken for it.
        if (onDisk && (!job.wanted || !raster.surface)) {
            if (raster.surface) SDL_FreeSurface(raster.surface);
            job.state = Shared::State::onDisk;
            job.digest = digest;
            if (job.wanted) shared->signalArrival();
            continue;
        }
        job.raster = raster;
        job.state = Shared::State::done;
        if (job.wanted) shared->signalArrival();
        lock.unlock();
        written.commit();
        lock.lock();
    }
}

// Sizes are in the viewport's pixels, so a take() finds the job only if it asks at the same pixel
// size.
void appendArtRequests(std::vector<ArtRasteriser::Request>& into, const DrawList& pictures,
                       const Viewport& viewport) {
    for (const DrawCommand& command : pictures) {
        if (command.kind != DrawCommand::Kind::image) continue;
        const PixelRect rect = viewport.toPixels(command.rect);
        into.push_back({command.name, rect.width, rect.height});
    }
}

void requestArt(ArtRasteriser& rasteriser, const DrawList& pictures, const Viewport& viewport) {
    std::vector<ArtRasteriser::Request> requests;
    appendArtRequests(requests, pictures, viewport);
    rasteriser.request(requests);
}

}  // namespace pomelo::platform::sdl
