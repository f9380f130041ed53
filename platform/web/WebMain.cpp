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
using pomelo::platform::web::CanvasSpot;
using pomelo::platform::web::MousePhase;
using pomelo::platform::web::PageKey;
using pomelo::platform::web::TouchPhase;

namespace {

CanvasSpot spotOf(int x, int y, double width, double height) {
    return {static_cast<double>(x), static_cast<double>(y), width, height};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_frame() {
    if (page) page->frame();
}

EMSCRIPTEN_KEEPALIVE int pomelo_key(int down, const char* code, const char* key, int repeat,
                                    int shift, int ctrl, int alt, int meta) {
    if (!page) return 0;
    return page->key(
               {down != 0, code, key, repeat != 0, shift != 0, ctrl != 0, alt != 0, meta != 0})
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void pomelo_touch(int phase, int identifier, int x, int y, double width,
                                       double height) {
    if (page) page->touch(static_cast<TouchPhase>(phase), identifier, spotOf(x, y, width, height));
}

EMSCRIPTEN_KEEPALIVE int pomelo_mouse(int phase, int button, int x, int y, double width,
                                      double height) {
    if (!page) return 0;
    return page->mouse(static_cast<MousePhase>(phase), button, spotOf(x, y, width, height)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pomelo_blur() {
    if (page) page->blur();
}

EMSCRIPTEN_KEEPALIVE void pomelo_set_hidden(int hidden) {
    if (page) page->setHidden(hidden != 0);
}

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
