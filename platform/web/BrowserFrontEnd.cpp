#include "platform/web/BrowserFrontEnd.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>

#include "platform/EventLog.h"
#include "platform/Window.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageKeys.h"

namespace pomelo::platform::web {

namespace {

constexpr const char* kCanvas = "#screen";

BrowserFrontEnd& pageOf(void* self) {
    return *static_cast<BrowserFrontEnd*>(self);
}

}  // namespace

void showMessage(const AppInfo& app, std::string_view message) {
    std::string text = std::string(app.name) + ": ";
    text.append(message);
    pomelo_page_show_message(text.c_str());
}

BrowserFrontEnd::BrowserFrontEnd(const AppInfo& app, SessionSettings settings)
    : app_(app), origin_(emscripten_get_now()), session_(app.loader, *this, std::move(settings)) {}

Nanoseconds BrowserFrontEnd::now() const {
    return static_cast<Nanoseconds>(std::llround((emscripten_get_now() - origin_) * 1e6));
}

void BrowserFrontEnd::present(const DrawList& list) {
    paintOnCanvas(list);
    ++frames_;
}

void BrowserFrontEnd::listen() {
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

void BrowserFrontEnd::motion(const MotionReading& reading) {
    if (const std::optional<Acceleration> sample = converter_.convert(reading, now())) {
        session_.tilt().setDeviceMotion(*sample);
        ++motionSamples_;
    }
}

void BrowserFrontEnd::wakeLockLost() {
    session_.pause();
}

std::string BrowserFrontEnd::figures() const {
    const SessionStatus status = session_.status();
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    return "{\"timerFirings\":" + std::to_string(status.timerFirings) +
           ",\"tiltReads\":" + std::to_string(status.tiltReads) +
           ",\"frames\":" + std::to_string(frames_) +
           ",\"motionSamples\":" + std::to_string(motionSamples_) +
           ",\"suspended\":" + flag(status.suspended) + ",\"paused\":" + flag(status.paused) +
           ",\"playing\":" + flag(status.playing) + ",\"replaying\":" + flag(status.replaying) +
           ",\"gameSeconds\":" + EventLog::seconds(status.clock) + "}";
}

std::optional<Point> BrowserFrontEnd::buttonCentre(std::string_view action) const {
    return session_.shownButtonCentre(action);
}

void BrowserFrontEnd::frame() {
    const SessionStatus before = session_.status();
    // Hidden, nothing is seen; paused, the sign is (and nothing runs behind it). A replay may
    // bring back a game it sent to the background.
    if (before.suspended && !before.paused && !before.replaying) return;
    const bool changed = session_.step(now());
    if (repaintWanted_) session_.repaint();
    if (changed || repaintWanted_) session_.presentIfChanged();
    repaintWanted_ = false;
    const SessionStatus status = session_.status();
    reportScriptError(status);
    holdWakeLockWhilePlaying(status);
}

void BrowserFrontEnd::reportScriptError(const SessionStatus& status) {
    if (!reportedScriptError_ && status.scriptError) {
        reportedScriptError_ = true;
        showMessage(app_, "script " + status.scriptError->describe());
    }
    if (!reportedReplayError_ && status.replayError) {
        reportedReplayError_ = true;
        showMessage(app_, "replay " + status.replayError->describe());
    }
}

void BrowserFrontEnd::holdWakeLockWhilePlaying(const SessionStatus& status) {
    if (status.playing == wakeLockHeld_) return;
    wakeLockHeld_ = status.playing;
    pomelo_page_hold_wake_lock(status.playing);
}

// An event's position on the canvas, in CSS pixels, as window points.
Point BrowserFrontEnd::pointAt(double x, double y) const {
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

void BrowserFrontEnd::release(PointerId pointer, std::optional<Point> at) {
    // Inside the release's handler, where iOS lets a page ask for motion data.
    pomelo_page_ask_motion_permission();
    if (at) {
        session_.pointerUp(pointer, *at);
    } else {
        session_.pointerCancelled(pointer);
    }
}

void BrowserFrontEnd::setHidden(bool hidden) {
    hidden_ = hidden;
    updateSuspension();
}

void BrowserFrontEnd::setSideways(bool sideways) {
    sideways_ = sideways;
    updateSuspension();
}

// A game that cannot be seen does not run: hidden, or behind the sign to turn the phone back.
void BrowserFrontEnd::updateSuspension() {
    if (hidden_ || sideways_) {
        session_.suspend();
    } else {
        // Back from the background: a game comes back paused (the session's rule).
        session_.resume(now());
        repaint();
    }
}

EM_BOOL BrowserFrontEnd::onFrame(double, void* self) {
    pageOf(self).frame();
    return EM_TRUE;
}

EM_BOOL BrowserFrontEnd::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    Session& session = pageOf(self).session_;
    const Key key = keyOf(event->code, event->key);
    // The browser keeps its own shortcuts (reload, its fullscreen, closing the tab).
    const bool browsers = key == Key::other || event->ctrlKey || event->metaKey || event->altKey;
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        session.keyUp(key);
        return browsers ? EM_FALSE : EM_TRUE;
    }
    // A held key repeats: only its first press acts, but none of them scrolls the page.
    if (event->repeat) return browsers ? EM_FALSE : EM_TRUE;
    const Session::KeyOutcome outcome = session.keyDown(
        key,
        {event->shiftKey != 0, event->ctrlKey != 0, event->altKey != 0 || event->metaKey != 0});
    return outcome.handled && !outcome.forFrontEnd && !browsers ? EM_TRUE : EM_FALSE;
}

EM_BOOL BrowserFrontEnd::onBlur(int, const EmscriptenFocusEvent*, void* self) {
    pageOf(self).session_.tilt().releaseHeld();
    return EM_FALSE;
}

EM_BOOL BrowserFrontEnd::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    BrowserFrontEnd& page = pageOf(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const PointerId pointer = touch.identifier;
        const Point p = page.pointAt(touch.targetX, touch.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            page.session_.pointerDown(pointer, p);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            page.session_.pointerMoved(pointer, p);
        } else {
            page.release(pointer,
                         type == EMSCRIPTEN_EVENT_TOUCHEND ? std::optional(p) : std::nullopt);
        }
    }
    // Handled here: no mouse events or click follow the touch.
    return EM_TRUE;
}

EM_BOOL BrowserFrontEnd::onMouseDown(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    BrowserFrontEnd& page = pageOf(self);
    page.session_.pointerDown(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_TRUE;
}

EM_BOOL BrowserFrontEnd::onMouseMove(int, const EmscriptenMouseEvent* event, void* self) {
    BrowserFrontEnd& page = pageOf(self);
    page.session_.pointerMoved(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_FALSE;
}

// Let go on the canvas: the release of a press, inside a button or not.
EM_BOOL BrowserFrontEnd::onCanvasMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    BrowserFrontEnd& page = pageOf(self);
    page.release(kMousePointer, page.pointAt(event->targetX, event->targetY));
    return EM_FALSE;
}

// Let go anywhere: off the canvas, a press inside no button. The canvas's own handler, on the
// way up, has already taken a release over it.
EM_BOOL BrowserFrontEnd::onMouseUp(int, const EmscriptenMouseEvent* event, void* self) {
    if (event->button != 0) return EM_FALSE;
    pageOf(self).release(kMousePointer, std::nullopt);
    return EM_FALSE;
}

// A click is where iOS lets a page ask for motion data; the press itself was the mouse's.
EM_BOOL BrowserFrontEnd::onClick(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0) return EM_FALSE;
    pomelo_page_ask_motion_permission();
    return EM_TRUE;
}

EM_BOOL BrowserFrontEnd::onVisibility(int, const EmscriptenVisibilityChangeEvent* event,
                                      void* self) {
    pageOf(self).setHidden(event->hidden);
    return EM_FALSE;
}

}  // namespace pomelo::platform::web
