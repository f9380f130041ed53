/*
 * Feeds SDL events and due timers to the session and puts its picture on screen, all on the thread
 * that calls run(). Handlers change the session, the tilt or the window and mark a frame as wanted
 * in the pacer; drawIfDue later asks the session to present, which comes back through present() to
 * the renderer. quit_ ends the loop, while status_ holds the exit status, set by the first failure
 * and then kept.
 */
#include "platform/sdl/DesktopLoop.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "platform/Window.h"
#include "platform/launch/Launch.h"
#include "platform/sdl/QuitSignals.h"

namespace pomelo::platform::sdl {

// Member order matters: parts_ and clock_ are declared before session_, so now() and tiltSource()
// already work if the session calls them while it is being built. pacer_ and wait_ do not exist
// yet at that point.
DesktopLoop::DesktopLoop(Parts parts, MainInterfaceLoader loader, SessionSettings settings)
    : parts_(parts),
      session_(loader, *this, std::move(settings)),
      pacer_(frameIntervalForRefreshRate(parts.window.refreshRate())),
      wait_(parts.window.window()) {
    parts_.tilt.setScriptTilt(&session_.scriptTilt());
    session_.setScriptTiltListener([this] { parts_.tilt.scriptDidTilt(); });
}

int DesktopLoop::run() {
    // A signal that landed while the window opened is not worth a first frame.
    if (quitRequested()) return status_;
    // Stepping and repainting before any wait gives the first turn a frame to draw instead of a
    // sleep. A failure found here sets quit_, so the loop body never runs.
    session_.step(now());
    checkScriptAndLog();
    repaint();
    while (!quit_) {
        // With neither a timer nor a frame pending there is no deadline, and the wait lasts until
        // an event or a signal.
        const std::optional<Nanoseconds> deadline =
            earliest(session_.nextDeadline(), pacer_.nextFrame());
        SDL_Event event;
        const bool woken = wait_.wait(event, deadline, now());
        if (quitRequested()) break;
        // Whatever fell due during the wait runs before the input that ended it.
        if (session_.step(now())) pacer_.invalidate();
        if (woken) {
            // event is filled only when woken is true. The rest of the queue is drained in the
            // same turn, so a burst of input leads to one frame at most.
            handle(event);
            while (!quit_ && SDL_PollEvent(&event)) handle(event);
        }
        checkScriptAndLog();
        if (quit_) break;
        if (session_.botPlays() && personSteers(parts_.tilt.deviceInUse(now()))) {
            session_.personTookOver();
        }
        updateGamepads();
        drawIfDue(now());
        if (parts_.reportStats) reportStats(now());
    }
    // Writes out what the last turn logged; an earlier failure keeps its own status.
    if (parts_.log && !parts_.log->flush() && status_ == 0) status_ = kExitCannotPlay;
    return status_;
}

void DesktopLoop::handle(const SDL_Event& event) {
    if (parts_.gamepads.handleEvent(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers too; their mouse copies would tap twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                tap(parts_.window.pointAtWindowPosition(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            tap(parts_.window.pointAtTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            parts_.renderer.dropTextures();
            repaint();
            break;
        default:
            break;
    }
}

void DesktopLoop::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setInBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setInBackground(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            parts_.window.updateViewport();
            repaint();
            break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            pacer_.setInterval(frameIntervalForRefreshRate(parts_.window.refreshRate()));
            repaint();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            repaint();
            break;
        default:
            break;
    }
}

void DesktopLoop::handleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    const bool down = key.type == SDL_KEYDOWN;
    if (down && key.keysym.sym == SDLK_F11) {
        parts_.window.toggleFullscreen();
        return;
    }
    // Matched by keysym, so this follows the letter Q of the current layout, unlike the tilt keys
    // below.
    if (down && key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL)) {
        quit_ = true;
        return;
    }
    // Scancodes: the keys where A and D lie on a QWERTY keyboard, whatever the layout.
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_LEFT:
            parts_.tilt.setKey(TiltKey::leftArrow, down);
            break;
        case SDL_SCANCODE_A:
            parts_.tilt.setKey(TiltKey::a, down);
            break;
        case SDL_SCANCODE_RIGHT:
            parts_.tilt.setKey(TiltKey::rightArrow, down);
            break;
        case SDL_SCANCODE_D:
            parts_.tilt.setKey(TiltKey::d, down);
            break;
        default:
            break;
    }
}

void DesktopLoop::tap(Point point) {
    if (session_.tap(point)) pacer_.invalidate();
}

void DesktopLoop::setInBackground(bool background) {
    if (background) {
        session_.suspend();
    } else if (session_.isSuspended()) {
        // Being shown or maximised can also happen to a window that never went to the background;
        // the check above leaves a running session alone.
        session_.resume(now());
        repaint();
    }
}

void DesktopLoop::repaint() {
    session_.repaint();
    parts_.renderer.invalidate();
    pacer_.invalidate();
}

void DesktopLoop::checkScriptAndLog() {
    if (const auto& error = session_.scriptError(); error && status_ == 0) {
        std::cerr << "pomelo: script " << error->describe() << "\n";
        status_ = kExitBadInput;
        quit_ = true;
    }
    // flush() runs before status_ is looked at, so the log is still written in the turn a script
    // fails.
    if (parts_.log && !parts_.log->flush() && status_ == 0) {
        std::cerr << "pomelo: cannot write the log: " << parts_.log->error() << "\n";
        status_ = kExitCannotPlay;
        quit_ = true;
    }
}

void DesktopLoop::updateGamepads() {
    const bool listening = session_.runtime().sharedAccelerometer().delegate() != nullptr;
    const bool usable = listening && !parts_.window.isMinimized() && parts_.window.hasInputFocus();
    parts_.gamepads.setActive(usable);
}

void DesktopLoop::drawIfDue(Nanoseconds now) {
    if (!pacer_.isDue(now)) return;
    // The frame counts as done even when minimised: left due, it would give the next wait a
    // deadline already reached, and the loop would spin.
    pacer_.didFrame(now);
    if (parts_.window.isMinimized()) return;
    session_.presentIfChanged();
}

void DesktopLoop::present(const DrawList& list) {
    const Nanoseconds started = now();
    parts_.renderer.draw(list, parts_.window.viewport());
    parts_.renderer.present();
    // The first frame is kept out of slowestFrame_ and runs the one-time work below; from the
    // second on, only the timing is updated.
    if (++frames_ != 1) {
        slowestFrame_ = std::max(slowestFrame_, now() - started);
        return;
    }
    if (parts_.reportStats) {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        std::cerr << "pomelo-stats first-frame-monotonic-ns="
                  << std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() << "\n";
    }
    if (parts_.afterFirstFrame) parts_.afterFirstFrame();
}

void DesktopLoop::reportStats(Nanoseconds now) {
    if (now < nextStatsAt_) return;
    // Counted from now, not from the previous due time, so a late turn causes no burst: a line at
    // 3.4 s puts the next at 4.4 s or later. An idle loop prints nothing until it wakes.
    nextStatsAt_ = now + kNanosecondsPerSecond;
    std::cerr << "pomelo-stats time=" << secondsFromNanoseconds(now) << " frames=" << frames_
              << " firings=" << session_.runtime().runLoop().firingCount()
              << " tilt-reads=" << parts_.tilt.readCount()
              << " rasterised-on-the-spot=" << parts_.renderer.textures().rasterisedOnTheSpot()
              << " slowest-frame-ms=" << static_cast<double>(slowestFrame_) / 1e6 << std::endl;
}

}  // namespace pomelo::platform::sdl
