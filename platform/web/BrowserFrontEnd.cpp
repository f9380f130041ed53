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
    pomelo_page_listen();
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
Point BrowserFrontEnd::pointAt(const CanvasSpot& spot) {
    if (spot.width <= 0 || spot.height <= 0) return {-1, -1};
    const Size screen = Window::kScreenBounds.size;
    return {static_cast<float>(spot.x * screen.width / spot.width),
            static_cast<float>(spot.y * screen.height / spot.height)};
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

void BrowserFrontEnd::blur() {
    session_.tilt().releaseHeld();
}

bool BrowserFrontEnd::key(const PageKey& event) {
    const Key key = keyOf(event.code, event.key);
    // The browser keeps its own shortcuts (reload, its fullscreen, closing the tab).
    const bool browsers = key == Key::other || event.ctrl || event.meta || event.alt;
    if (!event.down) {
        session_.keyUp(key);
        return !browsers;
    }
    // A held key repeats: only its first press acts, but none of them scrolls the page.
    if (event.repeat) return !browsers;
    const Session::KeyOutcome outcome =
        session_.keyDown(key, {event.shift, event.ctrl, event.alt || event.meta});
    return outcome.handled && !outcome.forFrontEnd && !browsers;
}

void BrowserFrontEnd::touch(TouchPhase phase, PointerId pointer, const CanvasSpot& spot) {
    const Point p = pointAt(spot);
    switch (phase) {
        case TouchPhase::start:
            session_.pointerDown(pointer, p);
            break;
        case TouchPhase::move:
            session_.pointerMoved(pointer, p);
            break;
        case TouchPhase::end:
            release(pointer, p);
            break;
        case TouchPhase::cancel:
            release(pointer, std::nullopt);
            break;
    }
}

bool BrowserFrontEnd::mouse(MousePhase phase, int button, const CanvasSpot& spot) {
    // Only the main button presses; the mouse moves whatever it holds.
    if (phase != MousePhase::move && button != 0) return false;
    switch (phase) {
        case MousePhase::move:
            session_.pointerMoved(kMousePointer, pointAt(spot));
            return false;
        case MousePhase::down:
            session_.pointerDown(kMousePointer, pointAt(spot));
            return true;
        case MousePhase::up:
            // Let go on the canvas: the release of a press, inside a button or not.
            release(kMousePointer, pointAt(spot));
            return false;
        case MousePhase::upAnywhere:
            // Let go anywhere: off the canvas, a press inside no button. The canvas's own
            // release, on the way up, has already taken one over it.
            release(kMousePointer, std::nullopt);
            return false;
        case MousePhase::click:
            // A click is where iOS lets a page ask for motion data; the press itself was the
            // mouse's.
            pomelo_page_ask_motion_permission();
            return true;
    }
    return false;
}

}  // namespace pomelo::platform::web
