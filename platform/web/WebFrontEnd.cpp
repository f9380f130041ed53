// The browser front end, the game's entry on a web page: the same launch as the desktop's, on
// the browser's frame callback, with emscripten's html5 API for input and a 2D canvas for the
// picture (CanvasPainter.h); the page's own side is PageLibrary.js.
//
//     input:  requestAnimationFrame, keys, touches and the mouse, the page's visibility and
//             focus, the motion sensor's readings (through the page), the page's query
//     state:  one Session, the tilt in use (PageTilt.h), whether a frame is wanted
//     output: frames on the canvas, taps to the window, log lines on the console
//
// Each animation frame steps the session to the page's clock: timers fire on their own
// deadlines, so the game's 100 ticks and 40 accelerometer updates a second do not depend on the
// display's rate, and the session's longest step keeps a stalled phone from replaying a burst.
// A hidden page suspends the game, as a phone does an app in the background, and it resumes
// without catch-up. A frame draws only when the picture changed.
//
// Query parameters: seed=N, log (each event-log line on console.log), script=NAME (a script
// from this site played in real time; the page stays playable after it).
//
// Missing: gamepads, recorded tilt files (--tilt-file), fullscreen of our own (the installed
// app is fullscreen by its manifest).

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.h"
#include "platform/LineSink.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/Launch.h"
#include "platform/launch/Session.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/DeviceMotion.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageTilt.h"

namespace pomelo::platform::web {

namespace {

constexpr const char* kCanvas = "#screen";
// A mouse has one pointer; touches are numbered by the browser from zero up.
constexpr int kMousePointer = -1;

class ConsoleLog final : public LineSink {
  public:
    void writeLine(std::string_view line) override {
        const std::string text(line);
        pomelo_page_log(text.c_str());
    }
};

void showMessage(const AppInfo& app, const std::string& message) {
    const std::string text = std::string(app.name) + ": " + message;
    pomelo_page_show_message(text.c_str());
}

class BrowserPage final : public FrontEnd {
  public:
    BrowserPage(const AppInfo& app, SessionSettings settings)
        : app_(app),
          origin_(emscripten_get_now()),
          session_(app.loader, *this, std::move(settings)) {
        tilt_.setScriptTilt(&session_.scriptTilt());
        session_.setScriptTiltListener([this] { tilt_.scriptDidTilt(); });
    }

    Nanoseconds now() const override {
        return static_cast<Nanoseconds>(std::llround((emscripten_get_now() - origin_) * 1e6));
    }
    TiltSource* tiltSource() override { return &tilt_; }
    void present(const DrawList& list) override {
        paintOnCanvas(list);
        ++frames_;
    }

    void listen() {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
        emscripten_set_touchstart_callback(kCanvas, this, true, onTouch);
        emscripten_set_touchend_callback(kCanvas, this, true, onTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, true, onTouch);
        emscripten_set_mousedown_callback(kCanvas, this, true, onMouseDown);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouseUp);
        emscripten_set_click_callback(kCanvas, this, true, onClick);
        emscripten_set_visibilitychange_callback(this, true, onVisibility);
        emscripten_request_animation_frame_loop(onFrame, this);
    }

    void motion(const MotionReading& reading) {
        if (const std::optional<Acceleration> sample = converter_.convert(reading, now())) {
            tilt_.setMotion(*sample);
            ++motionSamples_;
        }
    }
    void repaint() { repaintWanted_ = true; }

    double stat(int which) {
        switch (which) {
            case 0:
                return static_cast<double>(session_.runtime().runLoop().firingCount());
            case 1:
                return static_cast<double>(tilt_.readCount());
            case 2:
                return static_cast<double>(frames_);
            case 3:
                return session_.isSuspended() ? 1 : 0;
            case 4:
                return static_cast<double>(motionSamples_);
            default:
                return 0;
        }
    }

    // For the tests: where the shown button wired to `action` stands on the top screen, in
    // window points, so that a test taps what a player would see.
    std::optional<Point> buttonCentre(std::string_view action) {
        Window* window = session_.runtime().keyWindow();
        const Button* button = window ? window->findButton(action) : nullptr;
        if (!button) return std::nullopt;
        Point centre = button->center();
        for (const View* v = button->superview(); v; v = v->superview()) {
            centre.x += v->frame().minX();
            centre.y += v->frame().minY();
        }
        return centre;
    }

  private:
    static EM_BOOL onFrame(double, void* self) {
        static_cast<BrowserPage*>(self)->frame();
        return EM_TRUE;
    }

    void frame() {
        if (session_.isSuspended()) return;
        const bool changed = session_.step(now());
        if (repaintWanted_) session_.repaint();
        if (changed || repaintWanted_) session_.presentIfChanged();
        repaintWanted_ = false;
        reportScriptError();
        holdWakeLockWhilePlaying();
    }

    void reportScriptError() {
        if (reportedScriptError_ || !session_.scriptError()) return;
        reportedScriptError_ = true;
        showMessage(app_, "script " + session_.scriptError()->describe());
    }

    // The player is playing while the screen that the accelerometer steers is the one shown: a
    // screen keeps the accelerometer after its game, but not the top of the window.
    void holdWakeLockWhilePlaying() {
        const auto* steered = dynamic_cast<const ViewController*>(
            session_.runtime().sharedAccelerometer().delegate());
        const bool playing = steered && steered == topScreen();
        if (playing == wakeLockHeld_) return;
        wakeLockHeld_ = playing;
        pomelo_page_hold_wake_lock(playing);
    }

    // Where the page shows its picture in CSS pixels, to turn an event's position into points.
    Point pointAt(double x, double y) const {
        double width = 0;
        double height = 0;
        if (emscripten_get_element_css_size(kCanvas, &width, &height) !=
                EMSCRIPTEN_RESULT_SUCCESS ||
            width <= 0 || height <= 0) {
            return {-1, -1};
        }
        const Size screen = Window::kScreenBounds.size;
        return {static_cast<float>(x * screen.width / width),
                static_cast<float>(y * screen.height / height)};
    }

    static ScreenHalf halfOf(Point p) {
        return p.x < Window::kScreenBounds.size.width / 2 ? ScreenHalf::left : ScreenHalf::right;
    }

    const ViewController* topScreen() {
        const Window* window = session_.runtime().keyWindow();
        return window ? window->topViewController() : nullptr;
    }

    // A tap acts when the finger or button comes up, the moment iOS lets a page ask for motion
    // data; the first one asks, then acts as the tap it was. A press that began on another
    // screen (a game that ended under a steering finger) is no tap on this one.
    void tap(Point p, const ViewController* screenAtPress) {
        pomelo_page_ask_motion_permission();
        if (session_.isSuspended() || screenAtPress != topScreen()) return;
        session_.tap(p);
    }

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
        auto& page = *static_cast<BrowserPage*>(self);
        if (event->repeat) return EM_TRUE;
        const std::string_view code = event->code;
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        // Codes are where the keys lie on a QWERTY keyboard, whatever the layout.
        if (code == "ArrowLeft") {
            page.tilt_.setKey(TiltKey::leftArrow, down);
        } else if (code == "KeyA") {
            page.tilt_.setKey(TiltKey::a, down);
        } else if (code == "ArrowRight") {
            page.tilt_.setKey(TiltKey::rightArrow, down);
        } else if (code == "KeyD") {
            page.tilt_.setKey(TiltKey::d, down);
        } else {
            return EM_FALSE;
        }
        return EM_TRUE;
    }

    static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<BrowserPage*>(self)->tilt_.releaseAll();
        return EM_FALSE;
    }

    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
        auto& page = *static_cast<BrowserPage*>(self);
        for (int i = 0; i < event->numTouches; ++i) {
            const EmscriptenTouchPoint& touch = event->touches[i];
            if (!touch.isChanged) continue;
            const int id = static_cast<int>(touch.identifier);
            const Point p = page.pointAt(touch.targetX, touch.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                page.tilt_.holdPointer(id, halfOf(p));
                page.pressedOn_[id] = page.topScreen();
                continue;
            }
            page.tilt_.releasePointer(id);
            const auto pressed = page.pressedOn_.find(id);
            const ViewController* screen =
                pressed == page.pressedOn_.end() ? nullptr : pressed->second;
            if (pressed != page.pressedOn_.end()) page.pressedOn_.erase(pressed);
            if (type == EMSCRIPTEN_EVENT_TOUCHEND && screen) page.tap(p, screen);
        }
        // Handled here: no mouse events or click follow the touch.
        return EM_TRUE;
    }

    static EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void* self) {
        auto& page = *static_cast<BrowserPage*>(self);
        if (event->button != 0) return EM_FALSE;
        page.tilt_.holdPointer(kMousePointer, halfOf(page.pointAt(event->targetX, event->targetY)));
        page.pressedOn_[kMousePointer] = page.topScreen();
        return EM_TRUE;
    }

    static EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
        if (event->button != 0) return EM_FALSE;
        static_cast<BrowserPage*>(self)->tilt_.releasePointer(kMousePointer);
        return EM_FALSE;
    }

    static EM_BOOL onClick(int, const EmscriptenMouseEvent* event, void* self) {
        auto& page = *static_cast<BrowserPage*>(self);
        if (event->button != 0) return EM_FALSE;
        const auto pressed = page.pressedOn_.find(kMousePointer);
        if (pressed == page.pressedOn_.end()) return EM_TRUE;
        const ViewController* screen = pressed->second;
        page.pressedOn_.erase(pressed);
        page.tap(page.pointAt(event->targetX, event->targetY), screen);
        return EM_TRUE;
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        auto& page = *static_cast<BrowserPage*>(self);
        if (event->hidden) {
            page.session_.suspend();
            page.tilt_.releaseAll();
        } else {
            page.session_.resume(page.now());
            page.repaint();
        }
        return EM_FALSE;
    }

    const AppInfo& app_;
    double origin_;  // the page's clock at launch, in milliseconds
    PageTilt tilt_;
    MotionConverter converter_;
    Session session_;
    // The screen on top when each held pointer went down.
    std::map<int, const ViewController*> pressedOn_;
    std::int64_t frames_ = 0;
    std::int64_t motionSamples_ = 0;
    bool repaintWanted_ = true;
    bool wakeLockHeld_ = false;
    bool reportedScriptError_ = false;
};

const AppInfo* launchedApp = nullptr;
ConsoleLog consoleLog;
std::unique_ptr<BrowserPage> page;

}  // namespace

}  // namespace pomelo::platform::web

namespace pomelo::platform {

int applicationMain(int, char**, const AppInfo& app) {
    web::launchedApp = &app;
    // The page downloads the script, if its query names one, and then launches.
    pomelo_page_start();
    return kExitOk;
}

}  // namespace pomelo::platform

using pomelo::platform::web::launchedApp;
using pomelo::platform::web::page;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch(const char* seed, int log, const char* script) {
    using namespace pomelo::platform;
    const AppInfo& app = *launchedApp;
    SessionSettings settings;
    if (seed) {
        // The same rules, and the same message, as the desktop's --seed.
        const ParsedCommandLine parsed = parseCommandLine({"--seed", seed});
        if (parsed.error) {
            web::showMessage(app, parsed.error->message);
        } else {
            settings.seed = parsed.options.seed;
        }
    }
    if (log) settings.log = &web::consoleLog;
    if (script) {
        ParsedScript parsed = parseScript(script);
        if (parsed.error) {
            web::showMessage(app, "script " + parsed.error->describe());
        } else {
            settings.script = std::move(parsed.commands);
        }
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
    if (!page) return -1;
    const std::optional<pomelo::platform::Point> centre = page->buttonCentre(action);
    if (!centre) return -1;
    return axis == 0 ? centre->x : centre->y;
}
}
