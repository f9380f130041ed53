#pragma once

// The browser front end: one launched session on the browser's frame callback, with the page's
// events for input (PageBridge.h: PageLibrary.js forwards each as plain numbers) and the 2D
// canvas for the picture (CanvasPainter.h).
//
//     input:  requestAnimationFrame, keys, touches and the mouse on the canvas, the page's
//             visibility and focus, the motion sensor's readings (through PageLibrary.js)
//     state:  the session (which also owns the tilt's arbiter), whether a frame is wanted
//     output: frames on the canvas, the wake lock, script errors shown
//
// Each animation frame steps the session to the page's clock (performance.now since launch):
// timers fire on their own deadlines, whatever the display's rate, and the session's longest
// step keeps a stalled phone from replaying a burst. A frame draws only when the picture
// changed. A hidden page suspends the game, as a phone does an app in the background, and so
// does a phone held sideways, behind the page's sign to turn it back; it resumes without
// catch-up once it is neither.
//
// Fingers and the mouse go to the session's pointer calls, each with its own number; what they
// press and whether they steer is the session's rule. A release is taken inside its event's
// handler, where iOS lets a page ask for motion data: the first release asks.
//
// Keys go to the session by the one table of KeyBindings.h (PageKeys.h names them): the tilt
// keys, and the desktop's focus keys (Tab, Enter, Space, Esc, P). A hidden page, or the wake
// lock taken away while a game is played, pauses it behind the platform's pause sign; a tap or
// a key plays on.
//
// With ?record the session keeps a replay of the game in the page, which offers it as a download;
// ?replay=NAME plays one in real time until the player takes over.
//
// Lacks, beside the desktop: gamepads, recorded tilt files, a fullscreen key (the browser has
// its own, and the installed app is fullscreen by its manifest).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/launch/AppInfo.h"
#include "platform/launch/Session.h"
#include "platform/web/DeviceMotion.h"
#include "platform/web/PageBridge.h"

namespace pomelo::platform::web {

// A keydown or keyup as the page hands it over.
struct PageKey {
    bool down = false;
    std::string_view code;  // where the key lies (KeyboardEvent.code)
    std::string_view key;   // what it says (KeyboardEvent.key)
    bool repeat = false;    // a held key repeating
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// Where on the canvas a pointer is, in CSS pixels from its top left corner, with the canvas's
// size in CSS pixels.
struct CanvasSpot {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class BrowserFrontEnd final : public FrontEnd {
  public:
    // Launches the application: its clock starts now.
    BrowserFrontEnd(const AppInfo& app, SessionSettings settings);
    BrowserFrontEnd(const BrowserFrontEnd&) = delete;
    BrowserFrontEnd& operator=(const BrowserFrontEnd&) = delete;

    Nanoseconds now() const override;
    void present(const DrawList& list) override;

    // Starts taking the page's events and its animation frames.
    void listen();

    // The page's events (PageBridge.h). Those that return a flag return whether the browser's
    // own default for the event is taken away.
    void frame();
    bool key(const PageKey& event);
    void touch(TouchPhase phase, PointerId pointer, const CanvasSpot& spot);
    bool mouse(MousePhase phase, int button, const CanvasSpot& spot);
    void blur();
    void setHidden(bool hidden);
    void motion(const MotionReading& reading);
    // The system took the wake lock away while the page was shown: the player may not be
    // looking.
    void wakeLockLost();
    // The page's sign to turn the phone back to portrait is up, or down again.
    void setSideways(bool sideways);
    // The canvas changed size, or an image arrived: the next frame draws.
    void repaint() { repaintWanted_ = true; }

    // For the tests and benchmarks (see PageBridge.h): the figures as one JSON object.
    std::string figures() const;
    // The replay that ?record keeps, as it would end now.
    std::string replayText() const { return session_.replayText(); }
    std::optional<Point> buttonCentre(std::string_view action) const;

  private:
    void reportScriptError(const SessionStatus& status);
    void holdWakeLockWhilePlaying(const SessionStatus& status);
    static Point pointAt(const CanvasSpot& spot);
    void release(PointerId pointer, std::optional<Point> at);
    void updateSuspension();

    const AppInfo& app_;
    double origin_;  // the page's clock at launch, in milliseconds
    MotionConverter converter_;
    Session session_;
    std::int64_t frames_ = 0;
    std::int64_t motionSamples_ = 0;
    bool repaintWanted_ = true;
    bool wakeLockHeld_ = false;
    bool reportedScriptError_ = false;
    bool reportedReplayError_ = false;
    bool hidden_ = false;
    bool sideways_ = false;
};

// "pomelo: <message>" on the page and in the console.
void showMessage(const AppInfo& app, std::string_view message);

}  // namespace pomelo::platform::web
