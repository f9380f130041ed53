/*
 * Runs the game in its window: one loop waits for input, a deadline or arriving script commands,
 * steps the session, and draws when the pacer says a frame is due. SDL events are turned into
 * keys, pointers and window changes for the session, and what the session reports back decides
 * whether a frame is wanted. Either changed() or repaint() asks the pacer for that frame,
 * drawIfDue() has the session present it, and present() draws it. A failure sets status_ and
 * quit_, and run() returns status_ once the loop has ended.
 */
#include "platform/sdl/DesktopFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "platform/Window.h"
#include "platform/launch/Launch.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlKeys.h"

namespace pomelo::platform::sdl {

// The initialisers build on each other: gamepads_ takes the tilt of session_, so session_ has to
// be declared before it. The session is handed *this while the front end is still being built.
DesktopFrontEnd::DesktopFrontEnd(Parts parts, SessionSettings settings)
    : parts_(parts),
      session_(parts.app.loader, *this, std::move(settings)),
      gamepads_(session_.tilt()),
      pacer_(frameIntervalForRefreshRate(parts.window.refreshRate())),
      wait_(parts.window.window(), parts.renderer.artArrivalFd()) {
    gamepads_.setButtonListener(
        [this](PadButton button) { carryOut(session_.padButtonDown(button)); });
}

int DesktopFrontEnd::run() {
    // A signal that landed while the window opened is not worth a first frame.
    if (quitRequested()) return status_;
    takeArrivedScript();
    session_.step(now());
    checkScriptAndLog();
    repaint();
    while (!quit_) {
        // The wait is bounded by whichever comes first, the session's next deadline or the next
        // frame. Script input can end it too; -1 stands for no script stream.
        const std::optional<Nanoseconds> deadline =
            earliest(session_.nextDeadline(), pacer_.nextFrame());
        SDL_Event event;
        const bool woken = wait_.wait(event, deadline, now(),
                                      parts_.scriptStream ? parts_.scriptStream->fd() : -1);
        if (quitRequested()) break;
        takeArrivedScript();
        // Whatever fell due during the wait runs before the input that ended it.
        if (session_.step(now())) pacer_.invalidate();
        if (woken) {
            handle(event);
            while (!quit_ && SDL_PollEvent(&event)) handle(event);
        }
        // Art a frame was drawn without: the next frame shows it.
        if (parts_.renderer.takeArrivedArt()) repaint();
        checkScriptAndLog();
        if (quit_) break;
        // Before the frame that shows a new screen: the art of the one it replaces goes first.
        scheduleArt();
        drawIfDue(now());
        // After the frame: starting SDL's game controllers holds up the first one otherwise.
        updateGamepads();
        // And after it: the first frame's screen, and one shown while no frame was due.
        scheduleArt();
        if (parts_.reportStats) reportStats(now());
    }
    // Skipped when the status is kExitCannotPlay already, so that a recording failure reported by
    // checkScriptAndLog() is not reported again. A status of kExitBadInput is replaced.
    if (!session_.finishRecording() && status_ != kExitCannotPlay) {
        reportError(parts_.app, cannotWriteReplay(parts_.replayName, parts_.replay->error()));
        status_ = kExitCannotPlay;
    }
    // The recording is finished before this last flush. An earlier failure keeps its exit code,
    // since only a status of 0 is changed.
    if (parts_.log && !parts_.log->flush() && status_ == 0) status_ = kExitCannotPlay;
    return status_;
}

void DesktopFrontEnd::handle(const SDL_Event& event) {
    // Gamepads see each event first, and one they take goes no further.
    if (gamepads_.handleEvent(event)) return;
    // Touches arrive as fingers too; their mouse copies would press twice.
    const auto isMouse = [](Uint32 which) { return which != SDL_TOUCH_MOUSEID; };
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
            if (isMouse(event.button.which) && event.button.button == SDL_BUTTON_LEFT) {
                // The mouse goes the same way as fingers, under an identifier of its own, so that
                // the session tells pointers apart without knowing the device.
                pointerDown(kMousePointer,
                            parts_.window.pointAtWindowPosition(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held; plain hovering never reaches the
            // session.
            if (isMouse(event.motion.which) && (event.motion.state & SDL_BUTTON_LMASK)) {
                pointerMoved(kMousePointer,
                             parts_.window.pointAtWindowPosition(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (isMouse(event.button.which) && event.button.button == SDL_BUTTON_LEFT) {
                pointerUp(kMousePointer,
                          parts_.window.pointAtWindowPosition(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, from 0 to 1, and mouse
            // positions in window coordinates, hence the two conversions.
            pointerDown(event.tfinger.fingerId,
                        parts_.window.pointAtTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointerMoved(event.tfinger.fingerId,
                         parts_.window.pointAtTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointerUp(event.tfinger.fingerId,
                      parts_.window.pointAtTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The textures may have lost their contents along with the device, so they are dropped
            // before a full repaint is asked for.
            parts_.renderer.dropTextures();
            repaint();
            break;
        default:
            break;
    }
}

void DesktopFrontEnd::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A game being played waits for the player; a menu has nothing to wait.
            if (session_.pause()) repaint();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            repaint();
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
            // The viewport has to be updated first, because present() draws with it.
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

void DesktopFrontEnd::handleKey(const SDL_KeyboardEvent& key) {
    // A held key sends further key-down events marked as repeats; the session gets one press and
    // one release.
    if (key.repeat) return;
    const Key named = keyOf(key.keysym);
    if (key.type == SDL_KEYUP) {
        session_.keyUp(named);
        return;
    }
    carryOut(session_.keyDown(named, modifiersOf(key.keysym.mod)));
}

void DesktopFrontEnd::carryOut(const Session::KeyOutcome& outcome) {
    changed(outcome.changed);
    if (!outcome.forFrontEnd) return;
    if (*outcome.forFrontEnd == KeyCommand::toggleFullscreen) parts_.window.toggleFullscreen();
    if (*outcome.forFrontEnd == KeyCommand::quit) quit_ = true;
}

void DesktopFrontEnd::pointerDown(PointerId pointer, Point point) {
    changed(session_.pointerDown(pointer, point));
}

void DesktopFrontEnd::pointerMoved(PointerId pointer, Point point) {
    changed(session_.pointerMoved(pointer, point));
}

void DesktopFrontEnd::pointerUp(PointerId pointer, Point point) {
    changed(session_.pointerUp(pointer, point));
}

// For a change inside the session: it asks for a frame but leaves the renderer's state alone,
// unlike repaint().
void DesktopFrontEnd::changed(bool changed) {
    if (changed) pacer_.invalidate();
}

void DesktopFrontEnd::setInBackground(bool background) {
    if (background) {
        session_.suspend();
    } else {
        session_.resume(now());
    }
    repaint();
}

// For when the window may need drawing again although the game has not changed, as after being
// uncovered or resized. The session, the renderer and the pacer are all told, since
// presentIfChanged() alone goes by what changed.
void DesktopFrontEnd::repaint() {
    session_.repaint();
    parts_.renderer.invalidate();
    pacer_.invalidate();
}

void DesktopFrontEnd::takeArrivedScript() {
    ScriptStream* stream = parts_.scriptStream;
    if (!stream || stream->fd() < 0) return;
    const auto run = [this](ScriptCommand command) { session_.appendScript(std::move(command)); };
    if (stream->takeArrived(run) == ScriptStream::State::failed && status_ == 0) {
        reportError(parts_.app, stream->error());
        status_ = kExitBadInput;
        quit_ = true;
    }
}

// A status_ other than 0 means a failure has been recorded, so the first one found is reported and
// later ones stay silent. If a script error and a replay error show up in the same check, the
// script error decides the message and the exit code.
void DesktopFrontEnd::checkScriptAndLog() {
    const SessionStatus status = session_.status();
    if (const ScriptError* error = status.scriptError; error && status_ == 0) {
        reportError(parts_.app, "script " + error->describe());
        status_ = kExitBadInput;
        quit_ = true;
    }
    if (const ScriptError* error = status.replayError; error && status_ == 0) {
        reportError(parts_.app, "replay " + error->describe());
        status_ = kExitBadInput;
        quit_ = true;
    }
    if (status.recordingFailed && status_ == 0) {
        reportError(parts_.app, cannotWriteReplay(parts_.replayName, parts_.replay->error()));
        status_ = kExitCannotPlay;
        quit_ = true;
    }
    // The flush stands before the test of status_ so that the log is still written after another
    // failure.
    if (parts_.log && !parts_.log->flush() && status_ == 0) {
        reportError(parts_.app, "cannot write the log: " + parts_.log->error());
        status_ = kExitCannotPlay;
        quit_ = true;
    }
}

void DesktopFrontEnd::updateGamepads() {
    gamepads_.setActive(!parts_.window.isMinimized() && parts_.window.hasInputFocus());
}

void DesktopFrontEnd::drawIfDue(Nanoseconds now) {
    if (!pacer_.isDue(now)) return;
    // Told before the minimised check, so that a due frame is used up even when nothing is drawn;
    // left due, it could give run() a deadline already past on each pass. Restoring the window
    // asks for a new frame through setInBackground().
    pacer_.didFrame(now);
    if (parts_.window.isMinimized()) return;
    session_.presentIfChanged();
}

// Called twice in each pass of run(), but does its work only when the screen's name differs from
// artFor_. In the pass that draws the first frame, the first call returns at once because frames_
// is 0, and the second hands over the art.
void DesktopFrontEnd::scheduleArt() {
    // Before the first frame, the worker rasterises only what that frame shows.
    if (!parts_.artSchedule || frames_ == 0) return;
    const std::string_view screen = session_.status().screen;
    if (screen.empty() || screen == artFor_) return;
    artFor_ = screen;
    parts_.renderer.setArt(parts_.artSchedule->artWhileShown(screen),
                           parts_.artSchedule->artOf(screen));
}

void DesktopFrontEnd::present(const DrawList& list) {
    const Nanoseconds started = now();
    parts_.renderer.draw(list, parts_.window.viewport());
    parts_.renderer.present();
    // The first frame is left out of slowestFrame_ and goes on to the launch figures and
    // afterFirstFrame, which therefore runs once, after the picture has been presented.
    if (++frames_ != 1) {
        slowestFrame_ = std::max(slowestFrame_, now() - started);
        return;
    }
    if (parts_.reportStats) {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // Every thread's CPU, the rasteriser's and the font search's with the loop's.
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::cerr << "pomelo-stats first-frame-monotonic-ns="
                  << std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()
                  << " first-frame-cpu-ns=" << cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec << "\n";
    }
    if (parts_.afterFirstFrame) parts_.afterFirstFrame();
}

// Writes at most one line a second, counted from the last line: after one at 5.3 s the next comes
// at 6.3 s or later. It adds no deadline to the wait in run(), so a quiet game may go longer
// without one.
void DesktopFrontEnd::reportStats(Nanoseconds now) {
    if (now < nextStatsAt_) return;
    nextStatsAt_ = now + kNanosecondsPerSecond;
    const SessionStatus status = session_.status();
    std::cerr << "pomelo-stats time=" << secondsFromNanoseconds(now) << " frames=" << frames_
              << " firings=" << status.timerFirings << " tilt-reads=" << status.tiltReads
              << " images-not-ready=" << parts_.renderer.textures().imagesNotReady()
              << " slowest-frame-ms=" << static_cast<double>(slowestFrame_) / 1e6 << std::endl;
}

}  // namespace pomelo::platform::sdl
