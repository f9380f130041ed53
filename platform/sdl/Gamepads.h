#pragma once

// Gamepads as tilt input: the left stick, and the accelerometer of a pad that has one (through
// SDL's sensor API), fed to a TiltInput.
//
// SDL checks open joysticks every millisecond while it waits for events (its wait cannot sleep
// on a joystick), so pads cost a busy loop whenever the game controller subsystem is running
// with one attached. The subsystem therefore runs only while a pad can be used: while someone
// listens to the accelerometer and the window is shown with the keyboard focus (SDL itself
// ignores pads in a window without focus). Otherwise it is shut down, pads and all, and a menu
// left open sleeps until the next event.
//
// Lacks: buttons (the game has none to map), rumble, choosing one pad among several (every
// attached pad steers).

#include <SDL.h>

#include <vector>

#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {

class Gamepads {
  public:
    explicit Gamepads(TiltInput& tilt) : tilt_(tilt) {}
    ~Gamepads() { setActive(false); }
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts or stops the subsystem; starting makes SDL announce the pads already attached.
    void setActive(bool active);
    bool isActive() const { return active_; }
    std::size_t openCount() const { return pads_.size(); }

    // Handles a game controller event; returns whether it was one.
    bool handleEvent(const SDL_Event& event);

  private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);

    TiltInput& tilt_;
    bool active_ = false;
    std::vector<SDL_GameController*> pads_;
};

}  // namespace pomelo::platform::sdl
