// The desktop program's entry into the platform: reads the command line, with the window's own
// flags, and hands the process to the chosen front end, the window (SDL2) or the headless mode.
// Both desktop binaries start here (see OpenWindow.h).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/OpenWindow.h"
#include "platform/desktop/WindowFlags.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/ControlsText.h"
#include "platform/launch/Launch.h"
#include "platform/sdl/QuitSignals.h"

namespace pomelo::platform {

namespace {

class QuitSignalsHeld {
  public:
    QuitSignalsHeld() { sdl::holdQuitSignals(); }
    // A run that opens no window, or a return without one: the signals act as usual again
    // (the window releases them itself, across the hand-over).
    ~QuitSignalsHeld() { release(); }
    QuitSignalsHeld(const QuitSignalsHeld&) = delete;
    QuitSignalsHeld& operator=(const QuitSignalsHeld&) = delete;
    void release() const { sdl::releaseQuitSignals(); }
};

// What --help says after the flags: the window's controls, and how to choose its renderer.
std::string helpEpilogue() {
    return desktopControlsTable() + "\nEnvironment:\n" +
           helpLine("SDL_RENDER_DRIVER",
                    "the window's renderer: software, or opengl to draw on the GPU (the "
                    "default, unless its driver draws on the CPU)");
}

// Standard output may be a full disk or a closed descriptor: exiting 0 then would claim that
// the text was shown. A failed write is an error, as a log that cannot be written is.
int print(const AppInfo& app, const std::string& text, const char* what) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return kExitOk;
    reportError(app, std::string("cannot write the ") + what + ": " +
                         std::strerror(errno != 0 ? errno : EIO));
    return kExitCannotPlay;
}

}  // namespace

int applicationMain(int argc, char** argv, const AppInfo& app) {
    // A window quits cleanly on SIGINT and SIGTERM from the first instant (QuitSignals.h), so
    // they wait, blocked, until it is known whether one opens; every other run takes them as
    // usual.
    const QuitSignalsHeld held;
    sdl::WindowOptions window;
    const std::vector<FrontEndFlag> flags = windowFlags(window);
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), flags);
    if (parsed.error) {
        reportError(app, parsed.error->message + " (try '" + app.name + " --help')");
        return kExitBadInput;
    }
    const Options& options = parsed.options;
    if (options.help) return print(app, usageText(app, flags, helpEpilogue()), "help");
    if (options.version) return print(app, versionText(app), "version");
    if (options.headless) {
        if (!options.record) {
            held.release();
            return headless::run(options, app);
        }
        // A recording is closed properly however the run ends, as the window's is.
        sdl::installQuitSignals();
        return headless::run(options, app, sdl::quitRequested);
    }
    return openWindow(options, window, app, argv);
}

}  // namespace pomelo::platform
