// The desktop front end's start-up: reads what the command line names, opens SDL and the
// window, and hands over to DesktopFrontEnd, which launches the application on the monotonic
// clock.

#include "platform/sdl/DesktopLaunch.h"

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/launch/ControlsText.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"
#include "platform/sdl/ArtRasteriser.h"
#include "platform/sdl/ArtSchedule.h"
#include "platform/sdl/AssetLocator.h"
#include "platform/sdl/ComposeTable.h"
#include "platform/sdl/DesktopFrontEnd.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/RasterCache.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SessionBus.h"

namespace pomelo::platform::sdl {

namespace {

constexpr int kIconSize = 64;

// SDL's video, for as long as the front end runs.
class SdlSession {
  public:
    explicit SdlSession(const AppInfo& app) {
        SDL_SetHint(SDL_HINT_APP_NAME, app.title);
        leaveOutUnreachableWayland();
        // SIGINT and SIGTERM are ours (QuitSignals.h): SDL's handlers would turn them into an
        // event that a wait on the display connection does not see.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The click that brings the window to the front is a click like any other: on a menu it
        // presses, in a paused game it plays on.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // Game controllers start only while a pad can be used (see Gamepads.h).
        videoOk_ = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (!videoOk_) {
            videoError_ = SDL_GetError();
        } else if (!hasDisplay()) {
            videoError_ = "no X11 or Wayland display";
            SDL_Quit();
            videoOk_ = false;
        }
    }
    ~SdlSession() {
        if (videoOk_) SDL_Quit();
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    bool videoOk() const { return videoOk_; }
    const std::string& videoError() const { return videoError_; }

  private:
    // Wayland's client library finds its display in XDG_RUNTIME_DIR and complains on stderr
    // when that is not set, as on a console or over ssh without a session: there it cannot
    // connect, so SDL is not asked to try it. A driver the player chose is left alone.
    static void leaveOutUnreachableWayland() {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((chosen && *chosen) || (runtimeDir && *runtimeDir) || (wayland && *wayland == '/')) {
            return;
        }
        std::string others;
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
            const std::string driver = SDL_GetVideoDriver(i);
            if (driver == "wayland") continue;
            if (!others.empty()) others += ',';
            others += driver;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
    }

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
};

Viewport viewportAtScale(int scale) {
    const Size screen = Window::kScreenBounds.size;
    return Viewport(screen, static_cast<int>(screen.width) * scale,
                    static_cast<int>(screen.height) * scale);
}

// The viewport the window will most likely have before the display is known: the scale asked
// for, else the one a display of usual size gets. A wrong guess costs only art rasterised in
// vain; the renderer asks again at the scale it finds.
Viewport expectedViewport(const WindowOptions& options) {
    constexpr int kUsualScale = 2;
    return viewportAtScale(options.scale.value_or(kUsualScale));
}

// The first picture's art at `viewport`, kept from one launch to the next where the user has a
// cache directory: the requests to make for it.
std::vector<ArtRasteriser::Request> keptFirstArt(ArtRasteriser& art,
                                                 const std::optional<RasterCache>& cache,
                                                 const DrawList& picture,
                                                 const Viewport& viewport) {
    std::vector<ArtRasteriser::Request> requests;
    appendArtRequests(requests, picture, viewport);
    if (cache) art.keepAcrossLaunches(*cache, requests);
    return requests;
}

// Once the display is known, before the window opens: art of a guessed scale that the window
// will not open at (a scale asked for that does not fit, a display far from the usual size) is
// let go, and that of the scale it will open at asked for instead.
void aimArtAtTheDisplay(ArtRasteriser& art, const std::optional<RasterCache>& cache,
                        const DrawList& picture, const Viewport& guessed,
                        const WindowOptions& options, const AppInfo& app) {
    if (options.fullscreen) return;
    const Viewport opening = viewportAtScale(
        SdlWindow::scaleToOpen({app.title, Window::kScreenBounds.size, options.scale, false})
            .scale);
    if (opening == guessed) return;
    art.replace(keptFirstArt(art, cache, picture, opening));
}

// What the command line names is read before any window opens, so that a mistake in it is a
// one-line error rather than a window that flashes and closes; but for a script from a named
// pipe, opened here and read as it comes. Nothing when it was reported, or when a quit signal
// ended the reading (a script on standard input whose writer has not finished, a terminal).
std::optional<SessionSettings> readCommandLineInputs(const Options& options, const AppInfo& app,
                                                     std::unique_ptr<ScriptStream>& scriptStream) {
    std::optional<SteeringInputs> steering = loadSteeringInputs(options, app);
    if (!steering) return std::nullopt;
    SessionSettings settings;
    settings.seed = steering->seed;
    settings.recording = std::move(steering->recording);
    settings.bot = std::move(steering->bot);
    if (steering->replay) settings.replay = replayToPlay(std::move(*steering->replay));
    if (options.script) {
        std::string error;
        std::optional<LoadedScript> script =
            loadScriptOrStream(*options.script, error, quitSignalFd());
        if (!script) {
            if (!quitRequested()) reportError(app, error);
            return std::nullopt;
        }
        settings.script = scriptRunner(std::move(script->commands));
        scriptStream = std::move(script->stream);
    }
    return settings;
}

// Whether SDL can show anything; says why not when it cannot.
bool canOpenWindows(const SdlSession& session, const AppInfo& app) {
    if (!session.videoOk()) {
        reportError(app, "no display found to open a window on (" + session.videoError() +
                             ").\nTo play without one, run the headless mode: " + app.name +
                             " --headless --script FILE\nor play in a browser: tools/serve.sh in "
                             "the source tree serves the web build (see the README).");
        return false;
    }
    return true;
}

// Opens the window, saying so when the scale asked for had to be lowered to fit.
std::unique_ptr<SdlWindow> openGameWindow(const WindowOptions& options, const AppInfo& app) {
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(
        {app.title, Window::kScreenBounds.size, options.scale, options.fullscreen}, error);
    if (!window) {
        reportError(app, error);
        return nullptr;
    }
    if (const WindowScale& opened = window->openedScale(); opened.lowered) {
        const Size usable = window->usableDisplaySize();
        reportError(app, "--scale " + std::to_string(options.scale.value_or(0)) +
                             " does not fit the display (" +
                             std::to_string(static_cast<int>(usable.width)) + "x" +
                             std::to_string(static_cast<int>(usable.height)) +
                             " usable); opening at scale " + std::to_string(opened.scale));
    }
    return window;
}

// Big pixel buffers (rasters, textures, the window's surface) come and go as screens change.
// glibc would otherwise give the rasteriser's thread an arena of its own, whose freed pages stay
// with it, and would raise its mmap threshold past the size of the last buffer freed, so that
// the next ones come from the heap and stay resident after they are freed. One arena and a
// fixed threshold: every big buffer is mapped alone, and unmapped when it is freed.
void keepBigBuffersApart() {
    constexpr int kMappedFrom = 128 * 1024;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

bool statsWanted() {
    const char* stats = std::getenv("POMELO_STATS");
    return stats && *stats && std::strcmp(stats, "0") != 0;
}

}  // namespace

int run(const Options& options, const WindowOptions& windowOptions, const AppInfo& app) {
    keepBigBuffersApart();
    // Before the art's and the fonts' threads start: these set the environment.
    leaveOutSessionBusLaunch();
    leaveOutComposeTable();
    installQuitSignals();
    std::unique_ptr<ScriptStream> scriptStream;
    std::optional<SessionSettings> settings = readCommandLineInputs(options, app, scriptStream);
    if (quitRequested()) return kExitOk;
    if (!settings) return kExitBadInput;
    // The file the replay goes to, opened before the window: a path that cannot be written is
    // one line, not a game played for nothing.
    int recordFd = -1;
    if (options.record) {
        std::string error;
        recordFd = openRecordFile(*options.record, error);
        if (recordFd < 0) {
            reportError(app, error);
            return kExitCannotPlay;
        }
    }
    struct CloseAtEnd {
        int fd;
        ~CloseAtEnd() {
            if (fd >= 0) ::close(fd);
        }
    } closeAtEnd{recordFd};
    const LocatedAssets assets = locateAssets(assetSearchForThisProcess());
    if (!assets.dir) {
        reportError(app, assets.error);
        return kExitCannotPlay;
    }
    // The art of the first picture is rasterised on a worker thread while SDL and the window
    // start; that of the screens one press away once the first frame is on screen.
    ArtRasteriser art(*assets.dir);
    const ArtSchedule schedule = ArtSchedule::explore(app.loader);
    const Viewport guessed = expectedViewport(windowOptions);
    std::optional<RasterCache> cache;
    if (const std::optional<std::filesystem::path> dir = RasterCache::userDir())
        cache.emplace(*dir);
    art.request(keptFirstArt(art, cache, schedule.firstPicture(), guessed));
    // Fontconfig reads its whole configuration: that too runs while SDL starts.
    std::future<LocatedFonts> fontSearch = std::async(std::launch::async, locateFonts);

    SdlSession sdl(app);
    const LocatedFonts fonts = fontSearch.get();
    if (!fonts.files) {
        reportError(app, fonts.error);
        return kExitCannotPlay;
    }
    if (quitRequested()) return kExitOk;
    if (!canOpenWindows(sdl, app)) return kExitCannotPlay;
    aimArtAtTheDisplay(art, cache, schedule.firstPicture(), guessed, windowOptions, app);
    std::unique_ptr<SdlWindow> window = openGameWindow(windowOptions, app);
    if (!window) return kExitCannotPlay;
    if (quitRequested()) return kExitOk;
    SdlRenderer renderer(window->renderer(), *assets.dir, *fonts.files, Repaint::changed, &art);
    renderer.textures().onProblem([&app](std::string_view problem) { reportError(app, problem); });

    // A log nobody reads holds up no quit signal.
    std::optional<FileLineSink> log;
    if (options.log) log.emplace(STDOUT_FILENO, quitSignalFd());
    settings->controls = desktopControlsForPlayers();
    settings->pauseHint = desktopPauseHint();
    settings->botSign = desktopBotSign();
    settings->replaySign = desktopReplaySign();
    std::optional<FileLineSink> replay;
    if (recordFd >= 0) {
        replay.emplace(recordFd);
        settings->replay =
            replayToRecord({&*replay, app.name, app.version, "recorded in the window"});
    }
    // A replay checks the game by its log, even where nobody reads it.
    if (log || settings->replay) settings->log = logTo(log ? &*log : nullptr, app.attachLog);
    DesktopFrontEnd frontEnd({app, *window, renderer, log ? &*log : nullptr, scriptStream.get(),
                              statsWanted(), [&] { renderer.setIcon(app.icon, kIconSize); },
                              replay ? &*replay : nullptr, options.record.value_or(""), &schedule},
                             std::move(*settings));
    return frontEnd.run();
}

}  // namespace pomelo::platform::sdl
