#include <gtest/gtest.h>

#include "platform/sdl/TiltInput.h"

namespace pomelo::platform::sdl {
namespace {

TEST(TiltInputKeys, HoldHalfAGeeEachWayAndBothOrNoneAreLevel) {
    struct Case {
        std::vector<std::pair<TiltKey, bool>> presses;
        double x;
    };
    const Case cases[] = {
        {{}, 0},
        {{{TiltKey::rightArrow, true}}, 0.5},
        {{{TiltKey::d, true}}, 0.5},
        {{{TiltKey::leftArrow, true}}, -0.5},
        {{{TiltKey::a, true}}, -0.5},
        {{{TiltKey::leftArrow, true}, {TiltKey::rightArrow, true}}, 0},
        {{{TiltKey::a, true}, {TiltKey::d, true}}, 0},
        {{{TiltKey::rightArrow, true}, {TiltKey::rightArrow, false}}, 0},
        // Two keys for one direction: letting go of one still leaves the other held.
        {{{TiltKey::leftArrow, true}, {TiltKey::a, true}, {TiltKey::a, false}}, -0.5},
        {{{TiltKey::leftArrow, true}, {TiltKey::rightArrow, true}, {TiltKey::leftArrow, false}},
         0.5},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TiltInput input;
        for (const auto& [key, down] : cases[i].presses) input.setKey(key, down);
        EXPECT_EQ(input.x(0), cases[i].x) << "case " << i;
        const Acceleration sample = input.currentTilt(42);
        EXPECT_EQ(sample.x, cases[i].x) << "case " << i;
        EXPECT_EQ(sample.timestamp, 42);
    }
}

TEST(TiltInputStick, HasADeadZoneThenScalesFromZeroToOneGee) {
    struct Case {
        double position;
        double x;
    };
    const Case cases[] = {{0, 0},   {0.1, 0},     {-0.15, 0},    {1, 1},
                          {-1, -1}, {0.575, 0.5}, {-0.575, -0.5}};
    for (const Case& c : cases) {
        TiltInput input;
        input.setStick(c.position);
        EXPECT_NEAR(input.x(0), c.x, 1e-12) << c.position;
    }
}

TEST(TiltInput, TheInputUsedLastWins) {
    SettableTilt script;
    script.setX(-0.75);
    TiltInput input;
    input.setScriptTilt(&script);
    EXPECT_EQ(input.deviceInUse(0), TiltDevice::none);

    input.setKey(TiltKey::rightArrow, true);
    EXPECT_EQ(input.x(0), 0.5);
    // A stick wobbling inside its dead zone has not been used.
    input.setStick(0.1);
    EXPECT_EQ(input.deviceInUse(0), TiltDevice::keyboard);
    input.setStick(1);
    EXPECT_EQ(input.x(0), 1);
    input.setStick(0);  // let go: the stick is still the last used, and at rest
    EXPECT_EQ(input.deviceInUse(0), TiltDevice::stick);
    EXPECT_EQ(input.x(0), 0);
    // Releasing a key is a use too: the key that is still held counts again.
    input.setKey(TiltKey::a, true);
    EXPECT_EQ(input.x(0), 0);
    input.setKey(TiltKey::a, false);
    EXPECT_EQ(input.x(0), 0.5);
    input.scriptDidTilt();
    EXPECT_EQ(input.x(0), -0.75);
}

TEST(TiltInputSensor, TakesOverOnlyWhenItMovesPastItsThreshold) {
    TiltInput input;
    // With nothing else used, the first reading takes the tilt.
    input.setSensor(0.1);
    EXPECT_EQ(input.deviceInUse(0), TiltDevice::sensor);
    EXPECT_EQ(input.x(0), 0.1);

    input.setKey(TiltKey::leftArrow, true);
    // Noise around where the pad lay when the key took over does not take it back.
    for (const double noise : {0.12, 0.08, 0.1 + TiltInput::kSensorTakeOver - 0.01}) {
        input.setSensor(noise);
        EXPECT_EQ(input.deviceInUse(0), TiltDevice::keyboard) << noise;
    }
    input.setSensor(0.1 - TiltInput::kSensorTakeOver - 0.01);
    EXPECT_EQ(input.deviceInUse(0), TiltDevice::sensor);
    EXPECT_NEAR(input.x(0), 0.1 - TiltInput::kSensorTakeOver - 0.01, 1e-12);
    // Once in use, every reading counts.
    input.setSensor(0.3);
    EXPECT_EQ(input.x(0), 0.3);
}

TEST(TiltInputRecording, IsUsedEachTimeANewSampleTakesEffect) {
    const RecordedTilt recording({{milliseconds(100), 0.25}, {milliseconds(500), -0.25}});
    TiltInput input;
    input.setRecording(&recording);
    EXPECT_EQ(input.deviceInUse(milliseconds(50)), TiltDevice::none);
    EXPECT_EQ(input.x(milliseconds(100)), 0.25);

    input.setKey(TiltKey::rightArrow, true);
    EXPECT_EQ(input.x(milliseconds(200)), 0.5);
    EXPECT_EQ(input.x(milliseconds(499)), 0.5);
    EXPECT_EQ(input.x(milliseconds(500)), -0.25);
    EXPECT_EQ(input.deviceInUse(milliseconds(900)), TiltDevice::recording);
}

}  // namespace
}  // namespace pomelo::platform::sdl
