#include "platform/sdl/ArtRasteriser.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/sdl/AssetFile.h"

namespace pomelo::platform::sdl {

namespace {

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
        if (SDL_Surface* solid = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0)) {
            SDL_FreeSurface(surface);
            raster.surface = solid;
        }
    }
    return raster;
}

ArtRasteriser::ArtRasteriser(std::filesystem::path assetDir)
    : assetDir_(std::move(assetDir)), worker_([this] { work(); }) {}

ArtRasteriser::~ArtRasteriser() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    for (auto& [key, job] : jobs_) {
        if (job.raster.surface) SDL_FreeSurface(job.raster.surface);
    }
}

void ArtRasteriser::request(const std::vector<Request>& requests) {
    {
        std::lock_guard lock(mutex_);
        for (const Request& r : requests) {
            if (r.width <= 0 || r.height <= 0) continue;
            Key key{r.name, r.width, r.height};
            if (jobs_.try_emplace(key).second) queue_.push_back(std::move(key));
        }
    }
    changed_.notify_all();
}

std::optional<Raster> ArtRasteriser::take(const std::string& name, int width, int height) {
    std::unique_lock lock(mutex_);
    const Key key{name, width, height};
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return std::nullopt;
    if (it->second.state == State::queued) {
        // Wanted now: ahead of everything only wanted some day.
        queue_.erase(std::find(queue_.begin(), queue_.end(), key));
        queue_.push_front(key);
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return it->second.state == State::done; });
    const Raster raster = it->second.raster;
    // Forgotten once taken: a second take() is the caller's to rasterise.
    jobs_.erase(it);
    return raster;
}

void ArtRasteriser::work() {
    // SDL keeps the reason for a failure (an SVG it cannot draw) in storage of this thread's
    // own, which no thread of ours but SDL's frees by itself.
    struct SdlThreadStorage {
        ~SdlThreadStorage() { SDL_TLSCleanup(); }
    } const cleanUpAtExit;
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const Key key = queue_.front();
        queue_.pop_front();
        jobs_[key].state = State::underWay;
        lock.unlock();
        const auto& [name, width, height] = key;
        const std::optional<std::string> svg = source(name);
        const Raster raster = svg ? rasterise(*svg, width, height) : Raster{};
        lock.lock();
        Job& job = jobs_[key];
        job.raster = raster;
        job.state = State::done;
        changed_.notify_all();
    }
}

std::optional<std::string> ArtRasteriser::source(const std::string& name) const {
    // What cannot be read comes back as nothing; the drawing thread says why when it asks.
    return readAssetFile(assetDir_ / (name + ".svg")).text;
}

void requestArt(ArtRasteriser& rasteriser, const DrawList& pictures, const Viewport& viewport) {
    std::vector<ArtRasteriser::Request> requests;
    for (const DrawCommand& command : pictures) {
        if (command.kind != DrawCommand::Kind::image) continue;
        const PixelRect rect = viewport.toPixels(command.rect);
        requests.push_back({command.name, rect.width, rect.height});
    }
    rasteriser.request(requests);
}

}  // namespace pomelo::platform::sdl
