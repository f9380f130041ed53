/*
 * Drives a PageTilt through its three sources, namely keys and held pointers, device motion, and a
 * script, and reads the result with currentTilt. The source used last supplies the tilt, except
 * that motion must change enough to win it back from another source. Tests therefore depend on the
 * order of their calls, and each starts from a new PageTilt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/web/PageTilt.h"

namespace pomelo::platform::web {
namespace {

// A phone lying nearly flat, face up, with only x varying, so that x alone decides whether it has
// moved.
Acceleration motion(double x) {
    return {x, 0, -1, 0};
}

TEST(PageTiltHand, KeysAndHeldHalvesTiltHalfAGeeAndBothWaysIsLevel) {
    struct Case {
        const char* what;
        // Each row carries its own sequence of calls, run on a fresh PageTilt so nothing held
        // leaks into the next row.
        std::function<void(PageTilt&)> act;
        double x;
    };
    const Case cases[] = {
        {"nothing", [](PageTilt&) {}, 0},
        {"Right", [](PageTilt& t) { t.setKey(TiltKey::rightArrow, true); }, 0.5},
        {"D", [](PageTilt& t) { t.setKey(TiltKey::d, true); }, 0.5},
        {"Left", [](PageTilt& t) { t.setKey(TiltKey::leftArrow, true); }, -0.5},
        {"A", [](PageTilt& t) { t.setKey(TiltKey::a, true); }, -0.5},
        {"Left and Right",
         [](PageTilt& t) {
             t.setKey(TiltKey::leftArrow, true);
             t.setKey(TiltKey::rightArrow, true);
         },
         0},
        {"Right let go",
         [](PageTilt& t) {
             t.setKey(TiltKey::rightArrow, true);
             t.setKey(TiltKey::rightArrow, false);
         },
         0},
        {"finger on the right half", [](PageTilt& t) { t.holdPointer(1, ScreenHalf::right); }, 0.5},
        {"finger on the left half", [](PageTilt& t) { t.holdPointer(1, ScreenHalf::left); }, -0.5},
        {"a finger on each half",
         [](PageTilt& t) {
             t.holdPointer(1, ScreenHalf::left);
             t.holdPointer(2, ScreenHalf::right);
         },
         0},
        {"one of two fingers lifted",
         [](PageTilt& t) {
             t.holdPointer(1, ScreenHalf::left);
             t.holdPointer(2, ScreenHalf::right);
             // Pointers are tracked by id: lifting 1 drops only the left half, so the right half
             // alone gives 0.5.
             t.releasePointer(1);
         },
         0.5},
        {"finger lifted",
         [](PageTilt& t) {
             t.holdPointer(3, ScreenHalf::left);
             t.releasePointer(3);
         },
         0},
        {"A held, finger on the right half",
         [](PageTilt& t) {
             t.setKey(TiltKey::a, true);
             t.holdPointer(1, ScreenHalf::right);
         },
         0},
    };
    for (const Case& c : cases) {
        PageTilt tilt;
        c.act(tilt);
        const Acceleration sample = tilt.currentTilt(42);
        // Exact comparison is fine because 0, 0.5 and -0.5 have exact binary forms.
        EXPECT_EQ(sample.x, c.x) << c.what;
        EXPECT_EQ(sample.timestamp, 42) << c.what;
    }
}

TEST(PageTiltHand, LosingTheFocusLetsGoOfEverythingHeld) {
    PageTilt tilt;
    tilt.setKey(TiltKey::d, true);
    tilt.holdPointer(4, ScreenHalf::right);
    tilt.releaseAll();
    EXPECT_EQ(tilt.currentTilt(0).x, 0);
    // Releasing a pointer that is no longer held must change nothing. If D or the finger were
    // still counted, A would be cancelled and x would be 0 instead of -0.5.
    tilt.releasePointer(4);  // its release arrives after all
    tilt.setKey(TiltKey::a, true);
    EXPECT_EQ(tilt.currentTilt(0).x, -0.5);
}

TEST(PageTiltMotion, TheLatestSampleIsReadWithAllItsAxes) {
    PageTilt tilt;
    EXPECT_FALSE(tilt.hasMotion());
    tilt.setMotion({0.1, 0.2, -0.9, 0});
    tilt.setMotion({0.3, 0.1, -0.95, 0});
    const Acceleration sample = tilt.currentTilt(5);
    EXPECT_TRUE(tilt.hasMotion());
    EXPECT_EQ(tilt.deviceInUse(), PageTiltDevice::motion);
    EXPECT_EQ(sample.x, 0.3);
    EXPECT_EQ(sample.y, 0.1);
    EXPECT_EQ(sample.z, -0.95);
    EXPECT_EQ(sample.timestamp, 5);
    // Two setMotion calls and one currentTilt call count as one read; asking hasMotion or
    // deviceInUse adds none.
    EXPECT_EQ(tilt.readCount(), 1);
}

TEST(PageTiltMotion, TakesTheTiltBackOnlyWhenThePhoneMoves) {
    PageTilt tilt;
    tilt.setMotion(motion(0.2));
    tilt.setKey(TiltKey::leftArrow, true);
    EXPECT_EQ(tilt.currentTilt(0).x, -0.5);
    tilt.setMotion(motion(0.3));  // noise of a phone at rest
    EXPECT_EQ(tilt.currentTilt(0).x, -0.5);
    // The change is measured from 0.2, not from the previous sample: 0.36 - 0.3 is only 0.06, less
    // than the 0.1 step ignored above. Motion wins even though the left arrow is still down.
    tilt.setMotion(motion(0.36));  // moved 0.16 g from where it was when the keys took over
    EXPECT_EQ(tilt.deviceInUse(), PageTiltDevice::motion);
    EXPECT_EQ(tilt.currentTilt(0).x, 0.36);
}

TEST(PageTiltScript, TheScriptsTiltHoldsUntilThePlayerUsesSomething) {
    // Declared before the PageTilt that is given its address, so it is destroyed after it.
    SettableTilt script;
    PageTilt tilt;
    tilt.setScriptTilt(&script);
    tilt.setMotion(motion(0.1));
    script.setX(0.75);
    tilt.scriptDidTilt();
    EXPECT_EQ(tilt.currentTilt(0).x, 0.75);
    // A step of 0.1 is too small to take the tilt from the script, just as with keys.
    tilt.setMotion(motion(0.2));
    EXPECT_EQ(tilt.currentTilt(0).x, 0.75);
    tilt.holdPointer(1, ScreenHalf::right);
    EXPECT_EQ(tilt.currentTilt(0).x, 0.5);
}

}  // namespace
}  // namespace pomelo::platform::web
