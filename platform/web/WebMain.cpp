// The browser game's entry into the platform: main() (the game's own, compiled unchanged)
// hands over to applicationMain (PlayLaunch.cpp or HookLaunch.cpp, as the build), which starts
// the page here; the page reads its query, downloads what it names, and calls pomelo_launch (of
// the same file), which launches the application on a BrowserFrontEnd. The functions the page
// calls are in PageBridge.h; those here are the same in both builds.

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/launch/ControlsText.h"
#include "platform/launch/Launch.h"
#include "platform/web/BrowserFrontEnd.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageLaunch.h"

namespace pomelo::platform {

namespace {

const AppInfo* handedOver = nullptr;
std::unique_ptr<web::BrowserFrontEnd> page;

}  // namespace

namespace web {

int startPage(const AppInfo& app) {
    handedOver = &app;
    // Returning leaves the page running: the browser owns the loop.
    pomelo_page_start();
    return kExitOk;
}

const AppInfo& launchedApp() {
    return *handedOver;
}

SessionSettings pageSettings() {
    SessionSettings settings;
    settings.controls = browserControlsForPlayers();
    settings.pauseHint = browserPauseHint();
    settings.botSign = browserBotSign();
    settings.replaySign = browserReplaySign();
    return settings;
}

void launchPage(SessionSettings settings) {
    page = std::make_unique<BrowserFrontEnd>(*handedOver, std::move(settings));
    page->listen();
}

BrowserFrontEnd* launchedPage() {
    return page.get();
}

}  // namespace web

}  // namespace pomelo::platform

using pomelo::platform::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_motion(double x, double y, double z) {
    if (page) page->motion({x, y, z});
}

EMSCRIPTEN_KEEPALIVE void pomelo_wake_lock_lost() {
    if (page) page->wakeLockLost();
}

EMSCRIPTEN_KEEPALIVE void pomelo_set_sideways(int sideways) {
    if (page) page->setSideways(sideways != 0);
}

EMSCRIPTEN_KEEPALIVE void pomelo_repaint() {
    if (page) page->repaint();
}

EMSCRIPTEN_KEEPALIVE const char* pomelo_figures() {
    static std::string figures;
    figures = page ? page->figures() : "{}";
    return figures.c_str();
}

EMSCRIPTEN_KEEPALIVE double pomelo_button_centre(const char* action, int axis) {
    const auto centre = page ? page->buttonCentre(action) : std::nullopt;
    if (!centre) return -1;
    return axis == 0 ? centre->x : centre->y;
}
}
