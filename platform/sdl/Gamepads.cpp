#include "platform/sdl/Gamepads.h"

#include <algorithm>
#include <optional>

namespace pomelo::platform::sdl {

namespace {

constexpr double kStickRange = 32767;

SDL_JoystickID instanceOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

std::optional<PadButton> padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::right;
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::b;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        default:
            return std::nullopt;
    }
}

}  // namespace

void Gamepads::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) active_ = false;
        return;
    }
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Device events queued before the shutdown name pads that are gone.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

void Gamepads::open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) {
        // Opening an open pad only counted another reference to it.
        SDL_GameControllerClose(pad);
        return;
    }
    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
    pads_.push_back(pad);
}

void Gamepads::close(SDL_JoystickID id) {
    const auto it = std::find_if(pads_.begin(), pads_.end(),
                                 [id](SDL_GameController* pad) { return instanceOf(pad) == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
}

bool Gamepads::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (active_) open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                tilt_.setStick(event.caxis.value / kStickRange);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto button = padButton(event.cbutton.button); button && buttonListener_) {
                buttonListener_(*button);
            }
            return true;
        case SDL_CONTROLLERBUTTONUP:
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            if (event.csensor.sensor == SDL_SENSOR_ACCEL) {
                // SDL reports the force that holds the pad up (a pad lying flat reads +g up);
                // the game wants gravity's pull, which is the opposite: a pad rolled to the
                // right reads negative x and is a tilt to the right.
                tilt_.setPadMotion(-static_cast<double>(event.csensor.data[0]) /
                                   SDL_STANDARD_GRAVITY);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace pomelo::platform::sdl
