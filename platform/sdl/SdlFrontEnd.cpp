// The desktop front end's start-up: reads what the command line names, opens SDL and the
// window, launches the application on the monotonic clock and hands over to the loop.

#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/EventLog.h"
#include "platform/Script.h"
#include "platform/Window.h"
#include "platform/sdl/AssetLocator.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/RecordedTilt.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {

namespace {

constexpr int kBadInput = 2;
constexpr int kCannotPlay = 1;
constexpr int kIconSize = 64;

// SDL's video and SDL_ttf, for as long as the front end runs.
class SdlSession {
  public:
    SdlSession() {
        SDL_SetHint(SDL_HINT_APP_NAME, "Pomelo");
        // Game controllers start only while a pad can be used (see Gamepads.h).
        videoOk_ = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!videoOk_) {
            videoError_ = SDL_GetError();
        } else if (!hasDisplay()) {
            videoError_ = "no X11 or Wayland display";
            SDL_Quit();
            videoOk_ = false;
        }
        if (videoOk_) ttfOk_ = TTF_Init() == 0;
    }
    ~SdlSession() {
        if (ttfOk_) TTF_Quit();
        if (videoOk_) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool videoOk() const { return videoOk_; }
    const std::string& videoError() const { return videoError_; }
    bool ttfOk() const { return ttfOk_; }

  private:
    // Without a display SDL falls back to drivers that draw into memory, where nobody would
    // see the game; they count only when the player chose one through SDL_VIDEODRIVER.
    static bool hasDisplay() {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen && *chosen) return true;
        const std::string driver = SDL_GetCurrentVideoDriver();
        return driver != "offscreen" && driver != "dummy";
    }

    bool videoOk_ = false;
    std::string videoError_;
    bool ttfOk_ = false;
};

std::optional<std::vector<ScriptCommand>> readScript(const std::string& path) {
    ParsedScript parsed;
    if (path == "-") {
        parsed = parseScript(std::cin);
    } else {
        std::ifstream file(path);
        if (!file) {
            std::cerr << "pomelo: cannot read script '" << path << "': " << std::strerror(errno)
                      << "\n";
            return std::nullopt;
        }
        parsed = parseScript(file);
    }
    if (parsed.error) {
        std::cerr << "pomelo: script " << parsed.error->describe() << "\n";
        return std::nullopt;
    }
    return std::move(parsed.commands);
}

void setWindowIcon(SdlWindow& window, ImageCache& images) {
    const std::string* svg = images.source("icon/pomelo");
    if (!svg) return;
    if (SDL_Surface* icon = rasteriseSvg(*svg, kIconSize, kIconSize)) {
        window.setIcon(icon);
        SDL_FreeSurface(icon);
    }
}

std::unique_ptr<RandomSource> makeRandom(const Options& options) {
    if (options.seed) return std::make_unique<SeededRandom>(*options.seed);
    return std::make_unique<SystemRandom>();
}

}  // namespace

int run(const Options& options, MainInterfaceLoader loader) {
    // What the command line names is read before any window opens, so that a mistake in it is
    // a one-line error rather than a window that flashes and closes.
    std::optional<RecordedTilt> recording;
    if (options.tiltFile) {
        ParsedTiltFile parsed = readTiltFile(*options.tiltFile);
        if (parsed.error) {
            std::cerr << "pomelo: --tilt-file " << parsed.error->describe() << "\n";
            return kBadInput;
        }
        recording.emplace(std::move(parsed.samples));
    }
    std::optional<std::vector<ScriptCommand>> script;
    if (options.script) {
        script = readScript(*options.script);
        if (!script) return kBadInput;
    }

    const LocatedAssets assets = locateAssets(assetSearchForThisProcess());
    if (!assets.dir) {
        std::cerr << "pomelo: " << assets.error << "\n";
        return kCannotPlay;
    }
    const LocatedFonts fonts = locateFonts();
    if (!fonts.files) {
        std::cerr << "pomelo: " << fonts.error << "\n";
        return kCannotPlay;
    }

    SdlSession session;
    if (!session.videoOk()) {
        std::cerr
            << "pomelo: no display found to open a window on (" << session.videoError() << ").\n"
            << "To play without one, run the headless mode: pomelo --headless --script FILE\n";
        return kCannotPlay;
    }
    if (!session.ttfOk()) {
        std::cerr << "pomelo: cannot draw text: " << TTF_GetError() << "\n";
        return kCannotPlay;
    }

    std::string error;
    std::unique_ptr<SdlWindow> window =
        SdlWindow::open({Window::kScreenBounds.size, options.scale, options.fullscreen}, error);
    if (!window) {
        std::cerr << "pomelo: " << error << "\n";
        return kCannotPlay;
    }
    SdlRenderer renderer(window->renderer(), *assets.dir, *fonts.files);
    setWindowIcon(*window, renderer.images());

    // Launch: the runtime's clock starts here, so log times and tilt-file times count from it.
    Runtime runtime(std::make_unique<MonotonicClock>(), makeRandom(options));
    TiltInput tilt;
    if (recording) tilt.setRecording(&*recording);
    SettableTilt scriptTilt;
    tilt.setScriptTilt(&scriptTilt);
    runtime.sharedAccelerometer().setTiltSource(&tilt);

    std::optional<EventLog> log;
    if (options.log) log.emplace(std::cout, runtime.clock());
    Application application(runtime, loader, log ? &*log : nullptr);

    std::optional<ScriptPlayer> player;
    if (script) {
        player.emplace(std::move(*script), application, scriptTilt);
        player->setTiltListener([&tilt] { tilt.scriptDidTilt(); });
    }

    Gamepads gamepads(tilt);
    const char* stats = std::getenv("POMELO_STATS");
    DesktopLoop loop({*window, renderer, application, tilt, gamepads, player ? &*player : nullptr,
                      stats && *stats && std::strcmp(stats, "0") != 0});
    return loop.run();
}

}  // namespace pomelo::platform::sdl
