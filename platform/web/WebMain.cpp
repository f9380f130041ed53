// The browser game's entry into the platform: main() (the game's own, compiled unchanged)
// hands over here; the page reads its query, downloads the script it names, and calls
// pomelo_launch, which launches the application on a BrowserFrontEnd. The functions the page calls
// are in PageBridge.h.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/LineSink.h"
#include "platform/RandomSource.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/ControlsText.h"
#include "platform/launch/Launch.h"
#include "platform/web/BrowserFrontEnd.h"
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
std::unique_ptr<web::BrowserFrontEnd> page;

}  // namespace

int applicationMain(int, char**, const AppInfo& app) {
    launchedApp = &app;
    // Returning leaves the page running: the browser owns the loop.
    pomelo_page_start();
    return kExitOk;
}

}  // namespace pomelo::platform

using pomelo::platform::launchedApp;
using pomelo::platform::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch(const char* seed, int log, const char* script,
                                        const char* autoplay, const char* replayName,
                                        const char* replay, int record) {
    using namespace pomelo::platform;
    const AppInfo& app = *launchedApp;
    SessionSettings settings;
    settings.controls = browserControlsForPlayers();
    settings.pauseHint = browserPauseHint();
    settings.botSign = browserBotSign();
    settings.replaySign = browserReplaySign();
    if (log) settings.log = &consoleLog;
    if (replay) {
        // The desktop's rules for --replay, and its messages; the game goes on without it.
        Options asked;
        asked.replay = replayName;
        if (seed) asked.seed = 0;
        if (script) asked.script = "";
        if (autoplay) asked.autoplay = "";
        if (record) asked.record = "";
        std::string error;
        if (const std::optional<std::string> clash = replayClash(asked)) {
            web::showMessage(app, *clash);
        } else if (std::optional<ParsedReplay> parsed = readReplay(replay, app, error)) {
            if (parsed->cut) web::showMessage(app, cutShortText(replayName, *parsed->cut));
            settings.replay = std::move(parsed);
            page = std::make_unique<web::BrowserFrontEnd>(app, std::move(settings));
            page->listen();
            return;
        } else {
            web::showMessage(app, error);
        }
    }
    if (record) {
        settings.record =
            SessionSettings::Recording{nullptr, app.name, app.version, "recorded in a browser"};
    }
    if (seed) {
        // The desktop's rules for --seed, and its message.
        const ParsedCommandLine parsed = parseCommandLine({"--seed", seed});
        if (parsed.error) {
            web::showMessage(app, parsed.error->message);
        } else {
            settings.seed = parsed.options.seed;
        }
    }
    if (script) {
        ParsedScript parsed = parseScript(script);
        if (parsed.error) {
            web::showMessage(app, "script " + parsed.error->describe());
        } else {
            settings.script = std::move(parsed.commands);
        }
    }
    // The bot's own random numbers follow the game's seed, as on the desktop.
    if (!settings.seed) settings.seed = drawSeed();
    if (autoplay && app.makeBot) {
        // "?autoplay" alone is the default (every level in turn), as a bare --autoplay is.
        std::string error;
        settings.bot = app.makeBot(autoplay, *settings.seed, error);
        if (!settings.bot) web::showMessage(app, "autoplay: " + error);
    }
    page = std::make_unique<web::BrowserFrontEnd>(app, std::move(settings));
    page->listen();
}

EMSCRIPTEN_KEEPALIVE void pomelo_motion(double x, double y, double z) {
    if (page) page->motion({x, y, z});
}

EMSCRIPTEN_KEEPALIVE void pomelo_wake_lock_lost() {
    if (page) page->wakeLockLost();
}

EMSCRIPTEN_KEEPALIVE void pomelo_repaint() {
    if (page) page->repaint();
}

EMSCRIPTEN_KEEPALIVE const char* pomelo_figures() {
    static std::string figures;
    figures = page ? page->figures() : "{}";
    return figures.c_str();
}

EMSCRIPTEN_KEEPALIVE void pomelo_script_unreadable(const char* name, const char* why) {
    using namespace pomelo::platform;
    web::showMessage(*launchedApp, cannotReadScript(name, why));
}

EMSCRIPTEN_KEEPALIVE void pomelo_replay_unreadable(const char* name, const char* why) {
    using namespace pomelo::platform;
    web::showMessage(*launchedApp, cannotReadReplay(name, why));
}

EMSCRIPTEN_KEEPALIVE const char* pomelo_replay() {
    static std::string text;
    text = page ? page->replayText() : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double pomelo_button_centre(const char* action, int axis) {
    const auto centre = page ? page->buttonCentre(action) : std::nullopt;
    if (!centre) return -1;
    return axis == 0 ? centre->x : centre->y;
}
}
