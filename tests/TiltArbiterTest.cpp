/*
 * Checks which input a TiltArbiter lets steer at a given instant, and what tilt it then reports.
 * The table test runs timed steps on a manual clock, each step a closure over the arbiter, then
 * compares the steering source, the x value and the timestamp at the end. The other tests cover a
 * device reading passed on with its y and z, and a bot that yields to a person. Cases share no
 * arbiter or clock, so one can be added or moved without changing the outcome of another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform {
namespace {

// Both points lie at y 300, so when a finger moves between them only its x can change the
// steering.
constexpr Point kLeftHalf{40, 300};
constexpr Point kRightHalf{280, 300};

// Varies only x. The last value, the timestamp, is 0, so a sample that comes back with the clock's
// time was stamped by the arbiter and not by the reading.
Acceleration reading(double x) {
    return {x, 0.1, -0.99, 0};
}

// One action and the instant it happens. Steps run in the order listed and the clock is set, not
// advanced, so list them with rising times.
struct Step {
    // Plain numbers such as 5 or 9 are nanoseconds and serve to order the steps. Cases with the
    // recording need milliseconds(), or they would stay before its first sample.
    Nanoseconds at;
    std::function<void(TiltArbiter&)> act;
};

// The steps with the result expected after the last of them. Steering and x are separate because
// level and held can both give 0, as with keys held both ways.
struct Case {
    const char* what;
    std::vector<Step> steps;
    Steering steers;
    double x;
};

// Every case replays its steps on a fresh arbiter (with a recording that moves at 100 ms and
// 300 ms, unused until a case turns it on) and reads the tilt at the last step's instant.
TEST(TiltArbiter, OneRuleForEveryFrontEnd) {
    // Arbiters receive only this object's address, so it must outlive those built in the loop
    // below. No sample is in force before 100 ms, 0.5 holds from there, and -0.25 from 300 ms.
    const RecordedTilt recording({{milliseconds(100), 0.5}, {milliseconds(300), -0.25}});
    const auto record = [&recording](TiltArbiter& t) { t.setRecording(&recording); };
    // These helpers return the action instead of doing it. The inner lambda must capture by value,
    // since the parameters are gone by the time the step runs.
    const auto key = [](TiltKey k, bool down) {
        return [k, down](TiltArbiter& t) { t.setKey(k, down); };
    };
    const auto device = [](double x) {
        return [x](TiltArbiter& t) { t.setDeviceMotion(reading(x)); };
    };
    // For a sensor already read, a small change is noise: after 0.3, the cases take 0.33 and 0.27
    // as rest, but 0.36 as movement.
    const auto pad = [](double x) { return [x](TiltArbiter& t) { t.setPadMotion(x); }; };
    // Stick values are rescaled past the dead zone, unlike the sensors' raw ones. The expected
    // numbers fit a dead zone of 0.15: (0.575 - 0.15) / 0.85 = 0.5, while 1 stays 1.
    const auto stick = [](double x) { return [x](TiltArbiter& t) { t.setStick(x); }; };
    const auto script = [](double x) { return [x](TiltArbiter& t) { t.scriptTilted(x); }; };
    // The last argument says whether the press began on a button. Such a finger must not steer,
    // even with no sensor about.
    const auto finger = [](PointerId id, Point p, bool onButton) {
        return [=](TiltArbiter& t) { t.pointerDown(id, p, onButton); };
    };
    const auto lift = [](PointerId id) { return [id](TiltArbiter& t) { t.pointerUp(id); }; };
    const double nan = std::numeric_limits<double>::quiet_NaN();

    const Case cases[] = {
        {"nothing used: level", {}, Steering::level, 0},
        // Held inputs.
        {"Right held", {{0, key(TiltKey::rightArrow, true)}}, Steering::held, 0.5},
        {"A held", {{0, key(TiltKey::a, true)}}, Steering::held, -0.5},
        {"both ways held: level",
         {{0, key(TiltKey::leftArrow, true)}, {0, key(TiltKey::d, true)}},
         Steering::held,
         0},
        {"two keys one way, one let go",
         {{0, key(TiltKey::leftArrow, true)},
          {0, key(TiltKey::a, true)},
          {0, key(TiltKey::a, false)}},
         Steering::held,
         -0.5},
        {"a key let go, nothing before it: level",
         {{0, key(TiltKey::d, true)}, {5, key(TiltKey::d, false)}},
         Steering::level,
         0},
        {"a key let go: the sensor that steered before steers at once, unmoved",
         {{0, device(0.1)},
          {5, key(TiltKey::leftArrow, true)},
          {9, key(TiltKey::leftArrow, false)}},
         Steering::deviceMotion,
         0.1},
        {"a key let go: the script's tilt steers again",
         {{0, script(0.75)}, {5, key(TiltKey::d, true)}, {9, key(TiltKey::d, false)}},
         Steering::script,
         0.75},
        {"the sensor moving under a held key does not take over",
         {{0, device(0.1)}, {5, key(TiltKey::d, true)}, {9, device(-0.4)}},
         Steering::held,
         0.5},
        {"releaseHeld lets go of keys and fingers",
         {{0, script(0.25)},
          {1, key(TiltKey::d, true)},
          {2, finger(7, kLeftHalf, false)},
          {3, [](TiltArbiter& t) { t.releaseHeld(); }}},
         Steering::script,
         0.25},
        // Fingers, where no sensor reading has come.
        {"a finger held on the right half",
         {{0, finger(1, kRightHalf, false)}},
         Steering::held,
         0.5},
        {"a finger moved to the left half",
         {{0, finger(1, kRightHalf, false)},
          {1, [](TiltArbiter& t) { t.pointerMoved(1, kLeftHalf); }}},
         Steering::held,
         -0.5},
        {"a finger whose press began on a button never steers",
         {{0, finger(1, kRightHalf, true)}},
         Steering::level,
         0},
        {"a finger let go",
         {{0, script(-0.5)}, {1, finger(1, kRightHalf, false)}, {2, lift(1)}},
         Steering::script,
         -0.5},
        {"fingers on both halves: level",
         {{0, finger(1, kRightHalf, false)}, {1, finger(2, kLeftHalf, false)}},
         Steering::held,
         0},
        {"of three fingers, the one on the left half let go",
         {{0, finger(4, kRightHalf, false)},
          {1, finger(5, kLeftHalf, false)},
          {2, finger(6, kRightHalf, false)},
          {3, lift(5)}},
         Steering::held,
         0.5},
        {"of three fingers, the first let go",
         {{0, finger(4, kLeftHalf, false)},
          {1, finger(5, kRightHalf, false)},
          {2, finger(6, kLeftHalf, false)},
          {3, lift(4)},
          {4, lift(6)}},
         Steering::held,
         0.5},
        {"a finger pressed again where it moved, then let go once",
         {{0, script(0.25)},
          {1, finger(3, kRightHalf, false)},
          {2, finger(3, kLeftHalf, false)},
          {3, lift(3)}},
         Steering::script,
         0.25},
        {"another pointer moved or let go leaves a held finger be",
         {{0, finger(1, kRightHalf, false)},
          {1, [](TiltArbiter& t) { t.pointerMoved(2, kLeftHalf); }},
          {2, lift(2)}},
         Steering::held,
         0.5},
        {"readings with a NaN are no readings: fingers still steer",
         {{0,
           [nan](TiltArbiter& t) {
               // One NaN axis spoils the whole reading. Had it counted, a sensor would be live and
               // the finger in the next step could not steer.
               t.setDeviceMotion({nan, 0, -1, 0});
           }},
          {1, finger(1, kLeftHalf, false)}},
         Steering::held,
         -0.5},
        // A live sensor: fingers only press buttons (the tap on Start that froze the cloud).
        {"sensor at 0.1 g, Start tapped: the sensor steers, raw",
         {{0, device(0.1)}, {5, finger(1, kRightHalf, true)}, {6, lift(1)}},
         Steering::deviceMotion,
         0.1},
        {"sensor live: a thumb resting on the glass does not steer",
         {{0, device(0.02)}, {5, finger(1, kRightHalf, false)}},
         Steering::deviceMotion,
         0.02},
        {"the first reading lets go of a steering finger",
         {{0, finger(1, kRightHalf, false)}, {5, device(-0.2)}},
         Steering::deviceMotion,
         -0.2},
        // Continuous inputs: the one moved last; noise is no movement.
        {"the stick's dead zone is no use", {{0, stick(0.1)}}, Steering::level, 0},
        {"the stick scales from zero past its dead zone",
         {{0, stick(0.575)}},
         Steering::stick,
         0.5},
        {"a stick back at rest stays in use", {{0, stick(-1)}, {5, stick(0)}}, Steering::stick, 0},
        {"a gamepad's sensor noise leaves the stick steering",
         {{0, pad(0.3)}, {5, stick(0.575)}, {9, pad(0.33)}, {12, pad(0.27)}},
         Steering::stick,
         0.5},
        {"a gamepad's sensor that moves takes over, raw",
         {{0, pad(0.3)}, {5, stick(0.575)}, {9, pad(0.36)}},
         Steering::padMotion,
         0.36},
        {"a first reading takes nothing from an input in use",
         {{0, stick(1)}, {5, pad(0.4)}},
         Steering::stick,
         1},
        {"the stick takes over from a moving sensor",
         {{0, device(0.2)}, {5, device(0.4)}, {9, stick(-0.575)}},
         Steering::stick,
         -0.5},
        // Timed inputs, by the instant they act (a sample and a script line between two reads).
        {"a recording's sample in force",
         {{0, record}, {milliseconds(150), [](TiltArbiter&) {}}},
         Steering::recording,
         0.5},
        {"before the recording's first sample: level",
         {{0, record}, {milliseconds(50), [](TiltArbiter&) {}}},
         Steering::level,
         0},
        {"a script line after the sample wins until the next sample",
         {{0, record}, {milliseconds(150), script(1)}, {milliseconds(299), [](TiltArbiter&) {}}},
         Steering::script,
         1},
        {"the recording's next sample takes it back",
         {{0, record}, {milliseconds(150), script(1)}, {milliseconds(300), [](TiltArbiter&) {}}},
         Steering::recording,
         -0.25},
        {"a script line at a sample's instant comes after it",
         {{0, record}, {milliseconds(300), script(0.75)}},
         Steering::script,
         0.75},
        {"a sample after the phone moved takes over",
         {{0, record}, {milliseconds(10), device(0.1)}, {milliseconds(100), [](TiltArbiter&) {}}},
         Steering::recording,
         0.5},
        {"the phone moving after a script line takes over",
         {{0, device(0.1)}, {5, script(-1)}, {9, device(0.3)}},
         Steering::deviceMotion,
         0.3},
    };
    for (const Case& c : cases) {
        // The arbiter is built on this clock, so the clock comes first and is destroyed last.
        ManualClock clock;
        TiltArbiter tilt(clock);
        for (const Step& step : c.steps) {
            // Set before the action, because the arbiter's input calls carry no time. A script
            // line run at 150 ms must count as later than the 100 ms sample and earlier than the
            // 300 ms one. Steps with an empty body exist only for this line.
            clock.setNow(step.at);
            step.act(tilt);
        }
        // With no steps the clock is still at its starting time, and the arbiter must already
        // answer level.
        EXPECT_EQ(tilt.steering(clock.now()), c.steers) << c.what;
        const Acceleration sample = tilt.currentTilt(clock.now());
        // Compared with a few units of rounding allowed, as the stick's scaling need not give
        // exactly 0.5.
        EXPECT_DOUBLE_EQ(sample.x, c.x) << c.what;
        EXPECT_EQ(sample.timestamp, clock.now()) << c.what;
    }
}

// Uses exact comparison, since a raw reading must come through without any arithmetic on its axes.
TEST(TiltArbiter, ThePhonesReadingIsPassedOnWithAllItsAxes) {
    ManualClock clock;
    TiltArbiter tilt(clock);
    // Fingers may steer only until the first valid device reading arrives, which turns this false.
    EXPECT_TRUE(tilt.fingersSteer());
    tilt.setDeviceMotion({0.3, 0.1, -0.95, 0});
    EXPECT_FALSE(tilt.fingersSteer());
    // The instant is given directly and the clock is not set. The sample must carry this 5, not
    // the reading's own 0.
    const Acceleration sample = tilt.currentTilt(5);
    EXPECT_EQ(sample.x, 0.3);
    EXPECT_EQ(sample.y, 0.1);
    EXPECT_EQ(sample.z, -0.95);
    EXPECT_EQ(sample.timestamp, 5);
    // Only the currentTilt call counts as a read; asking fingersSteer twice did not.
    EXPECT_EQ(tilt.readCount(), 1);
}

// The bot steers until a person does anything; a sensor's noise is not a person.
TEST(TiltArbiter, TheBotGivesWayForGoodToThePersonsFirstInput) {
    // An input given while the bot steers, whether it counts as a person acting, and who steers
    // afterwards.
    struct TakeOver {
        const char* what;
        std::function<void(TiltArbiter&)> act;
        bool tookOver;
        Steering steers;
    };
    // Device cases are judged against the 0.1 read beforehand: 0.12 differs by 0.02 and is noise,
    // 0.3 differs by 0.2 and is a person.
    const TakeOver cases[] = {
        {"the phone at rest", [](TiltArbiter& t) { t.setDeviceMotion(reading(0.12)); }, false,
         Steering::bot},
        {"the phone tilted", [](TiltArbiter& t) { t.setDeviceMotion(reading(0.3)); }, true,
         Steering::deviceMotion},
        {"a tilt key", [](TiltArbiter& t) { t.setKey(TiltKey::d, true); }, true, Steering::held},
        {"a stick in its dead zone", [](TiltArbiter& t) { t.setStick(0.1); }, false, Steering::bot},
        {"a stick pushed", [](TiltArbiter& t) { t.setStick(0.9); }, true, Steering::stick},
        // A tap or a focus key, which the session sees: the phone in hand steers as it lies.
        {"a tap", [](TiltArbiter& t) { t.personTookOver(); }, true, Steering::deviceMotion},
    };
    for (const TakeOver& c : cases) {
        ManualClock clock;
        TiltArbiter tilt(clock);
        SettableTilt bot;
        // No other input here uses -0.8, so reading it back shows that the bot is steering.
        bot.setX(-0.8);
        tilt.setBot(&bot);
        int told = 0;
        tilt.onPersonTookOver([&told] { ++told; });
        // Gives the sensor its starting point. Without it, the case's own reading would be the
        // first one and could not show movement. It also lets the tap case fall back to
        // deviceMotion.
        tilt.setDeviceMotion(reading(0.1));
        EXPECT_EQ(tilt.currentTilt(0).x, -0.8) << c.what << ": the first reading is no use";
        clock.setNow(10);
        c.act(tilt);
        EXPECT_EQ(tilt.botSteers(), !c.tookOver) << c.what;
        EXPECT_EQ(tilt.steering(10), c.steers) << c.what;
        // The callback must have run by the time the input call returns; nothing else is pumped in
        // between.
        EXPECT_EQ(told, c.tookOver ? 1 : 0) << c.what;
        // Serves both kinds of case: where the bot still steered, this is the first takeover and
        // raises the count from 0 to 1; where a person had already acted, it must leave the count
        // at 1.
        tilt.personTookOver();
        EXPECT_EQ(told, 1) << c.what << ": told once, however often a person acts";
    }
}

}  // namespace
}  // namespace pomelo::platform
