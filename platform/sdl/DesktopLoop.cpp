#include "platform/sdl/DesktopLoop.h"

#include <chrono>
#include <iostream>

#include "platform/Window.h"

namespace pomelo::platform::sdl {

DesktopLoop::DesktopLoop(Parts parts)
    : parts_(parts),
      runtime_(parts.application.runtime()),
      pacer_(frameIntervalForRefreshRate(parts.window.refreshRate())) {}

int DesktopLoop::run() {
    RunLoop& runLoop = runtime_.runLoop();
    const Clock& clock = runtime_.clock();
    repaint();
    if (parts_.script) runScript(clock.now());
    while (!quit_) {
        const std::optional<Nanoseconds> deadline =
            earliest(earliest(runLoop.nextDeadline(), scriptDue_), pacer_.nextFrame());
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMilliseconds(deadline, clock.now()))) {
            handle(event);
            while (!quit_ && SDL_PollEvent(&event)) handle(event);
        }
        if (quit_) break;
        if (const int fired = runLoop.runDue(); fired > 0) {
            firings_ += fired;
            pacer_.invalidate();
        }
        if (scriptDue_ && clock.now() >= *scriptDue_) runScript(clock.now());
        updateGamepads();
        drawIfDue(clock.now());
        if (parts_.reportStats) reportStats(clock.now());
    }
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
    Window* window = runtime_.keyWindow();
    if (window && window->tapAt(point)) pacer_.invalidate();
}

void DesktopLoop::setInBackground(bool background) {
    RunLoop& runLoop = runtime_.runLoop();
    if (background) {
        runLoop.suspend();
    } else if (runLoop.isSuspended()) {
        runLoop.resume();
        repaint();
    }
}

void DesktopLoop::repaint() {
    mustRepaint_ = true;
    pacer_.invalidate();
}

void DesktopLoop::runScript(Nanoseconds now) {
    ScriptPlayer& script = *parts_.script;
    scriptDue_ = script.runDue(now);
    pacer_.invalidate();
    if (script.error()) {
        std::cerr << "pomelo: script " << script.error()->describe() << "\n";
        status_ = 2;
        quit_ = true;
    }
}

void DesktopLoop::updateGamepads() {
    const bool listening = runtime_.sharedAccelerometer().delegate() != nullptr;
    const bool usable = listening && !parts_.window.isMinimized() && parts_.window.hasInputFocus();
    parts_.gamepads.setActive(usable);
}

void DesktopLoop::drawIfDue(Nanoseconds now) {
    if (!pacer_.isDue(now)) return;
    pacer_.didFrame(now);
    if (parts_.window.isMinimized()) return;
    next_.clear();
    if (Window* window = runtime_.keyWindow(); window && window->isVisible()) {
        window->buildDrawList(next_);
    }
    if (!mustRepaint_ && next_ == shown_) return;
    mustRepaint_ = false;
    parts_.renderer.draw(next_, parts_.window.viewport());
    SDL_RenderPresent(parts_.window.renderer());
    shown_.swap(next_);
    if (++frames_ == 1 && parts_.reportStats) {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        std::cerr << "pomelo-stats first-frame-monotonic-ns="
                  << std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() << "\n";
    }
}

void DesktopLoop::reportStats(Nanoseconds now) {
    if (now < nextStatsAt_) return;
    nextStatsAt_ = now + kNanosecondsPerSecond;
    std::cerr << "pomelo-stats time=" << secondsFromNanoseconds(now) << " frames=" << frames_
              << " firings=" << firings_ << " tilt-reads=" << parts_.tilt.readCount() << std::endl;
}

}  // namespace pomelo::platform::sdl
