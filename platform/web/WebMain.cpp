// The browser game's entry into the platform: main() (the game's own, compiled unchanged)
// hands over here; the page reads its query, downloads the script it names, and calls
// pomelo_launch, which launches the application on a BrowserPage. The functions the page calls
// are in PageBridge.h.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/LineSink.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/Launch.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/PageBridge.h"

namespace pomelo::platform {

namespace {

// Each event-log line goes to console.log, one line a call.
class ConsoleLog final : public LineSink {
  public:
    void writeLine(std::string_view line) override {
        const std::string text(line);
        pomelo_page_log(text.c_str());
    }
};

const AppInfo* launchedApp = nullptr;
ConsoleLog consoleLog;
std::unique_ptr<web::BrowserPage> page;

}  // namespace

int applicationMain(int, char**, const AppInfo& app) {
    launchedApp = &app;
    // Returning leaves the page running: the browser owns the loop.
    pomelo_page_start();
    return kExitOk;
}

}  // namespace pomelo::platform

using pomelo::platform::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch(const char* seed, int log, const char* script,
                                        const char* autoplay) {
    using namespace pomelo::platform;
    const AppInfo& app = *launchedApp;
    SessionSettings settings;
    // What the game's About screen tells players about steering here.
    settings.controls =
        "Tilt your phone to steer. Without motion data, hold Left or Right (or A and D), or hold "
        "a finger on the left or right half of the screen.";
    if (seed) {
        // The desktop's rules for --seed, and its message.
        const ParsedCommandLine parsed = parseCommandLine({"--seed", seed});
        if (parsed.error) {
            web::showMessage(app, parsed.error->message);
        } else {
            settings.seed = parsed.options.seed;
        }
    }
    if (log) settings.log = &consoleLog;
    if (script) {
        ParsedScript parsed = parseScript(script);
        if (parsed.error) {
            web::showMessage(app, "script " + parsed.error->describe());
        } else {
            settings.script = std::move(parsed.commands);
        }
    }
    if (autoplay && app.makePlayer) {
        // "?autoplay" alone is the default (every level in turn), as a bare --autoplay is.
        std::string error;
        settings.player = app.makePlayer(autoplay, error);
        if (!settings.player) web::showMessage(app, "autoplay: " + error);
    }
    page = std::make_unique<web::BrowserPage>(app, std::move(settings));
    page->listen();
}

EMSCRIPTEN_KEEPALIVE void pomelo_motion(double x, double y, double z) {
    if (page) page->motion({x, y, z});
}

EMSCRIPTEN_KEEPALIVE void pomelo_repaint() {
    if (page) page->repaint();
}

EMSCRIPTEN_KEEPALIVE double pomelo_stat(int which) {
    return page ? page->stat(which) : 0;
}

EMSCRIPTEN_KEEPALIVE double pomelo_button_centre(const char* action, int axis) {
    const auto centre = page ? page->buttonCentre(action) : std::nullopt;
    if (!centre) return -1;
    return axis == 0 ? centre->x : centre->y;
}
}
