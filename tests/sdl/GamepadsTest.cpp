// Uses SDL's virtual joysticks: a game controller that exists only in memory, no hardware and
// no display needed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/Gamepads.h"

namespace pomelo::platform::sdl {
namespace {

// Feeds SDL's own events for a virtual pad into Gamepads and reads the result from the tilt
// arbiter or the button listener. A test activates the pads first, then plugs one in, then
// delivers events.
class GamepadsTest : public ::testing::Test {
  protected:
    // Starts events alone. The joystick and controller subsystems are left to setActive, which is
    // what lets a test check that stopping shuts them down again.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override {
        // The order matters: the test's own joystick handle and the pads must be closed while SDL
        // is still running, so SDL_Quit comes last.
        if (joystick_) SDL_JoystickClose(joystick_);
        pads_.setActive(false);
        SDL_Quit();
    }

    // Attaches a pad, as plugging one in would, and returns its joystick to move its stick.
    void plugIn() {
        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, the callbacks among them, which SDL would otherwise
        // take from uninitialised memory.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        // A handle of the test's own, kept in joystick_ beside the one Gamepads opens; the axis
        // and button calls go through it.
        joystick_ = SDL_JoystickOpen(index);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }

    void deliverEvents() {
        // Pumping first makes SDL notice changes to the virtual pad and queue them as events,
        // which the loop then drains completely.
        SDL_PumpEvents();
        for (SDL_Event event; SDL_PollEvent(&event);) pads_.handleEvent(event);
    }

    // Members are constructed in this order and destroyed in reverse: the arbiter is built on the
    // clock and the pads on the arbiter, so the order must stay.
    ManualClock clock_;
    TiltArbiter tilt_{clock_};
    Gamepads pads_{tilt_};
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadsTest, AnAttachedPadIsOpenedAndItsLeftStickTilts) {
    pads_.setActive(true);
    ASSERT_TRUE(pads_.isActive());
    plugIn();
    deliverEvents();
    EXPECT_EQ(pads_.openCount(), 1u);

    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    deliverEvents();
    EXPECT_EQ(tilt_.steering(0), Steering::stick);
    // The axis maximum of 32767 is scaled to a full tilt of 1.
    EXPECT_DOUBLE_EQ(tilt_.currentTilt(0).x, 1);

    // The other stick steers nothing.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_RIGHTX, -32768), 0);
    deliverEvents();
    EXPECT_DOUBLE_EQ(tilt_.currentTilt(0).x, 1);
}

TEST_F(GamepadsTest, TheDPadAndTheFaceButtonsReachTheListenerOnTheWayDownOnly) {
    std::vector<PadButton> heard;
    pads_.setButtonListener([&](PadButton b) { heard.push_back(b); });
    pads_.setActive(true);
    plugIn();
    deliverEvents();
    for (const auto button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,
                              SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_B}) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, 1), 0);
        deliverEvents();
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, 0), 0);
        deliverEvents();
    }
    // Four buttons were pressed and released but three are heard: X is not passed on, and neither
    // are the releases.
    EXPECT_EQ(heard, (std::vector<PadButton>{PadButton::down, PadButton::a, PadButton::b}));
    EXPECT_EQ(tilt_.steering(0), Steering::level) << "buttons do not tilt";
}

TEST_F(GamepadsTest, StoppingClosesEveryPadAndShutsTheSubsystemDown) {
    pads_.setActive(true);
    plugIn();
    deliverEvents();
    ASSERT_EQ(pads_.openCount(), 1u);
    SDL_JoystickClose(joystick_);
    // Keeps TearDown from closing the same handle a second time.
    joystick_ = nullptr;

    pads_.setActive(false);
    EXPECT_EQ(pads_.openCount(), 0u);
    // Nothing left for SDL to poll while it waits for events.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}

TEST_F(GamepadsTest, APadAnnouncedWhileStoppedIsNotOpened) {
    // Made by hand, because the pads were never activated here. The event still counts as handled,
    // yet no pad is opened.
    SDL_Event added;
    SDL_zero(added);
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 0;
    EXPECT_TRUE(pads_.handleEvent(added));
    EXPECT_EQ(pads_.openCount(), 0u);
}

}  // namespace
}  // namespace pomelo::platform::sdl
