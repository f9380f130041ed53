#pragma once

// Gamepads: the left stick, and the accelerometer of a pad that has one (through SDL's sensor
// API), fed to the session's tilt (TiltArbiter.h); the D-pad and the A, B and Start buttons,
// passed on to a listener for moving the focus, pressing, going back and pausing.
//
// SDL checks open joysticks every millisecond while it waits for events (its wait cannot sleep
// on a joystick), so pads cost a busy loop whenever the game controller subsystem is running
// with one attached. The subsystem therefore runs only while a pad can be used: while the
// window is shown with the keyboard focus (SDL itself ignores pads in a window without focus).
// Otherwise it is shut down, pads and all, and a window in the background sleeps until the
// next event. With a pad attached, a shown menu wakes every millisecond: the price of steering
// the menus with the pad.
//
// Lacks: rumble, choosing one pad among several (every attached pad steers).

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/launch/KeyBindings.h"
#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform::sdl {

class Gamepads {
  public:
    explicit Gamepads(TiltArbiter& tilt) : tilt_(tilt) {}
    ~Gamepads() { setActive(false); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts or stops the subsystem; starting makes SDL announce the pads already attached.
    void setActive(bool active);
    bool isActive() const { return active_; }
    std::size_t openCount() const { return pads_.size(); }

    // Told of each of the buttons above going down.
    void setButtonListener(std::function<void(PadButton)> listener) {
        buttonListener_ = std::move(listener);
    }

    // Handles a game controller event; returns whether it was one.
    bool handleEvent(const SDL_Event& event);

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    TiltArbiter& tilt_;
    bool active_ = false;
    std::vector<SDL_GameController*> pads_;
    std::function<void(PadButton)> buttonListener_;
};

}  // namespace pomelo::platform::sdl
