#include "platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/PageBridge.h"

namespace pomelo::platform::web {

namespace {

constexpr const char* kCanvas = "#screen";
// A mouse has one pointer; the browser numbers touches from zero up.
constexpr int kMousePointer = -1;

BrowserPage& pageOf(void* self) {
    return *static_cast<BrowserPage*>(self);
}

ScreenHalf halfOf(Point p) {
    return p.x < Window::kScreenBounds.size.width / 2 ? ScreenHalf::left : ScreenHalf::right;
}

}  // namespace

void showMessage(const AppInfo& app, std::string_view message) {
    std::string text = std::string(app.name) + ": ";
    text.append(message);
    pomelo_page_show_message(text.c_str());
}

BrowserPage::BrowserPage(const AppInfo& app, SessionSettings settings)
    : app_(app), origin_(emscripten_get_now()), session_(app.loader, *this, std::move(settings)) {
    tilt_.setScriptTilt(&session_.scriptTilt());
    session_.setScriptTiltListener([this] { tilt_.scriptDidTilt(); });
}

Nanoseconds BrowserPage::now() const {
    return static_cast<Nanoseconds>(std::llround((emscripten_get_now() - origin_) * 1e6));
}

void BrowserPage::present(const DrawList& list) {
    paintOnCanvas(list);
    ++frames_;
}

void BrowserPage::listen() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
    emscripten_set_touchstart_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, true, onMouseDown);
    emscripten_set_mouseup_callback(kCanvas, this, true, onCanvasMouseUp);
    // In the bubbling phase, after the canvas's own: a release over the canvas is taken there.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, onMouseUp);
    emscripten_set_mousemove_callback(kCanvas, this, true, onMouseMove);
    emscripten_set_click_callback(kCanvas, this, true, onClick);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    emscripten_request_animation_frame_loop(onFrame, this);
}

void BrowserPage::motion(const MotionReading& reading) {
    if (const std::optional<Acceleration> sample = converter_.convert(reading, now())) {
        tilt_.setMotion(*sample);
        ++motionSamples_;
    }
}

double BrowserPage::stat(int which) {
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
        case 5:
            return secondsFromNanoseconds(session_.now());
        default:
            return 0;
    }
}

std::optional<Point> BrowserPage::buttonCentre(std::string_view action) {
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

void BrowserPage::frame() {
    if (session_.isSuspended()) return;
    const bool changed = session_.step(now());
    if (repaintWanted_) session_.repaint();
    if (changed || repaintWanted_) session_.presentIfChanged();
    repaintWanted_ = false;
    reportScriptError();
    holdWakeLockWhilePlaying();
}

void BrowserPage::reportScriptError() {
    if (reportedScriptError_ || !session_.scriptError()) return;
    reportedScriptError_ = true;
    showMessage(app_, "script " + session_.scriptError()->describe());
}

// The player is playing while the screen that the accelerometer steers is the one shown: a
// screen keeps the accelerometer after its game, but not the top of the window.
void BrowserPage::holdWakeLockWhilePlaying() {
    const auto* steered =
        dynamic_cast<const ViewController*>(session_.runtime().sharedAccelerometer().delegate());
    const bool playing = steered && steered == topScreen();
    if (playing == wakeLockHeld_) return;
    wakeLockHeld_ = playing;
    pomelo_page_hold_wake_lock(playing);
}

// An event's position on the canvas, in CSS pixels, as window points.
Point BrowserPage::pointAt(double x, double y) const {
    double width = 0;
    double height = 0;
    if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS ||
        width <= 0 || height <= 0) {
        return {-1, -1};
    }
    const Size screen = Window::kScreenBounds.size;
    return {static_cast<float>(x * screen.width / width),
            static_cast<float>(y * screen.height / height)};
}

const ViewController* BrowserPage::topScreen() {
    const Window* window = session_.runtime().keyWindow();
    return window ? window->topViewController() : nullptr;
}

void BrowserPage::press(int pointer, Point p) {
    tilt_.holdPointer(pointer, halfOf(p));
    // One pointer at a time works the buttons; a second finger only steers.
    if (buttonPointer_ || session_.isSuspended()) return;
    buttonPointer_ = pointer;
    session_.pointerDown(p);
}

void BrowserPage::move(int pointer, Point p) {
    if (tilt_.isHeld(pointer)) tilt_.holdPointer(pointer, halfOf(p));
    if (buttonPointer_ == pointer) session_.pointerMoved(p);
}

void BrowserPage::release(int pointer, std::optional<Point> at) {
    tilt_.releasePointer(pointer);
    if (buttonPointer_ != pointer) return;
    buttonPointer_.reset();
    // Inside the release's handler, where iOS lets a page ask for motion data.
    pomelo_page_ask_motion_permission();
    if (at) {
        session_.pointerUp(*at);
    } else {
        session_.pointerCancelled();
    }
}

void BrowserPage::setHidden(bool hidden) {
    if (hidden) {
        session_.suspend();
        tilt_.releaseAll();
    } else {
        session_.resume(now());
        repaint();
    }
}

EM_BOOL BrowserPage::onFrame(double, void* self) {
    pageOf(self).frame();
    return EM_TRUE;
}

EM_BOOL BrowserPage::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    if (event->repeat) return EM_TRUE;
    const std::string_view code = event->code;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Codes name where the keys lie on a QWERTY keyboard, whatever the layout.
    PageTilt& tilt = pageOf(self).tilt_;
    if (code == "ArrowLeft") {
        tilt.setKey(TiltKey::leftArrow, down);
    } else if (code == "KeyA") {
        tilt.setKey(TiltKey::a, down);
    } else if (code == "ArrowRight") {
        tilt.setKey(TiltKey::rightArrow, down);
    } else if (code == "KeyD") {
        tilt.setKey(TiltKey::d, down);
    } else {
        return EM_FALSE;
    }
    if (down && pageOf(self).session_.botPlays()) pageOf(self).session_.personTookOver();
    return EM_TRUE;
}

EM_BOOL BrowserPage::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    pageOf(self).tilt_.releaseAll();
    return EM_FALSE;
}

EM_BOOL BrowserPage::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    BrowserPage& page = pageOf(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const int pointer = static_cast<int>(touch.identifier);
        const Point p = page.pointAt(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            page.press(pointer, p);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            page.move(pointer, p);
        } else {
            page.release(pointer,
                         type == EMSCRIPTEN_EVENT_TOUCHEND ? std::optional(p) : std::nullopt);
        }
    }
    // Handled here: no mouse events or click follow the touch.
    return EM_TRUE;
}

EM_BOOL BrowserPage::onMouseDown(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    BrowserPage& page = pageOf(self);
    page.press(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_TRUE;
}

EM_BOOL BrowserPage::onMouseMove(int, const EmscriptenMouseEvent* event, void* self) {
    BrowserPage& page = pageOf(self);
    page.move(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_FALSE;
}

// Let go on the canvas: the release of a press, inside a button or not.
EM_BOOL BrowserPage::onCanvasMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    BrowserPage& page = pageOf(self);
    page.release(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_FALSE;
}

// Let go anywhere: off the canvas, a press inside no button. The canvas's own handler, on the
// way up, has already taken a release over it.
EM_BOOL BrowserPage::onMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    pageOf(self).release(kMousePointer, std::nullopt);
    return EM_FALSE;
}

// A click is where iOS lets a page ask for motion data; the press itself was the mouse's.
EM_BOOL BrowserPage::onClick(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0) return EM_FALSE;
    pomelo_page_ask_motion_permission();
    return EM_TRUE;
}

EM_BOOL BrowserPage::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    pageOf(self).setHidden(event->hidden);
    return EM_FALSE;
}

}  // namespace pomelo::platform::web
