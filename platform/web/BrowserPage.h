#pragma once

// The browser front end's page: one launched session on the browser's frame callback, with
// emscripten's html5 API for input and the 2D canvas for the picture (CanvasPainter.h).
//
//     input:  requestAnimationFrame, keys, touches and the mouse on the canvas, the page's
//             visibility and focus, the motion sensor's readings (through PageLibrary.js)
//     state:  the session, the tilt in use (PageTilt.h), whether a frame is wanted
//     output: frames on the canvas, taps to the window, the wake lock, script errors shown
//
// Each animation frame steps the session to the page's clock (performance.now since launch):
// timers fire on their own deadlines, so the game's 100 ticks and 40 accelerometer updates a
// second do not depend on the display's rate, and the session's longest step keeps a stalled
// phone from replaying a burst. A frame draws only when the picture changed. A hidden page
// suspends the game, as a phone does an app in the background; it resumes without catch-up.
//
// A tap acts when the finger or mouse button comes up, inside the event's handler, where iOS
// lets a page ask for motion data: the first tap asks, then acts as the tap it was. Buttons
// follow the platform's rules (Session's pointer calls): shown pressed while held, acting on a
// release inside the button the press began on, on the same screen.
//
// Missing beside the desktop: gamepads, recorded tilt files, a fullscreen key (the installed
// app is fullscreen by its manifest).

#include <emscripten/html5.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "platform/launch/AppInfo.h"
#include "platform/launch/Session.h"
#include "platform/web/DeviceMotion.h"
#include "platform/web/PageTilt.h"

namespace pomelo::platform::web {

class BrowserPage final : public FrontEnd {
  public:
    // Launches the application: its clock starts now.
    BrowserPage(const AppInfo& app, SessionSettings settings);
    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    Nanoseconds now() const override;
    TiltSource* tiltSource() override { return &tilt_; }
    void present(const DrawList& list) override;

    // Starts taking the page's events and its animation frames.
    void listen();
    void motion(const MotionReading& reading);
    // The canvas changed size, or an image arrived: the next frame draws.
    void repaint() { repaintWanted_ = true; }

    // For the tests and benchmarks (see PageBridge.h).
    double stat(int which);
    std::optional<Point> buttonCentre(std::string_view action);

  private:
    void frame();
    void reportScriptError();
    void holdWakeLockWhilePlaying();
    Point pointAt(double x, double y) const;
    const ViewController* topScreen();
    void press(int pointer, Point p);
    void move(int pointer, Point p);
    void release(int pointer, std::optional<Point> at);
    void setHidden(bool hidden);

    static EM_BOOL onFrame(double time, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouseDown(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onMouseMove(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onCanvasMouseUp(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onMouseUp(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onClick(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);

    const AppInfo& app_;
    double origin_;  // the page's clock at launch, in milliseconds
    PageTilt tilt_;
    MotionConverter converter_;
    Session session_;
    // The pointer that is pressing a button, if any.
    std::optional<int> buttonPointer_;
    std::int64_t frames_ = 0;
    std::int64_t motionSamples_ = 0;
    bool repaintWanted_ = true;
    bool wakeLockHeld_ = false;
    bool reportedScriptError_ = false;
};

// "pomelo: <message>" on the page and in the console.
void showMessage(const AppInfo& app, std::string_view message);

}  // namespace pomelo::platform::web
