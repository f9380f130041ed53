/*
 * Checks the arithmetic behind the loop's sleeping and drawing without a clock, a window or a
 * device: each time is a nanosecond count handed in by the test. Two tables fix the wait for a
 * deadline and the next look for pads. The FramePacer tests take one object through its cycle, in
 * which invalidate asks for a frame and didFrame settles that request and places the next slot.
 */
#include <gtest/gtest.h>

#include "platform/sdl/LoopTiming.h"

namespace pomelo::platform::sdl {
namespace {

TEST(LoopTiming, WaitsRoundUpToWholeMillisecondsSoTheLoopNeverWakesEarly) {
    struct Case {
        std::optional<Nanoseconds> deadline;
        Nanoseconds now;
        int wait;
    };
    // No deadline gives -1, and one reached or passed gives 0. A remainder of 1 ns becomes 1 ms,
    // and 1 ms and 1 ns becomes 2. The last deadline is 100,000,000,000 ms off, beyond an int, so
    // the wait stops at the largest int.
    const Case cases[] = {
        {std::nullopt, 0, -1},
        {100, 100, 0},
        {100, 200, 0},
        {milliseconds(5) + 1, milliseconds(5), 1},
        {milliseconds(6), milliseconds(5), 1},
        {milliseconds(6) + 1, milliseconds(5), 2},
        {milliseconds(15), 0, 15},
        {kNanosecondsPerSecond * 100'000'000, 0, 2'147'483'647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(waitMilliseconds(c.deadline, c.now), c.wait)
            << "deadline " << c.deadline.value_or(-1) << " at " << c.now;
    }
}

TEST(LoopTiming, PadsAreLookedForOnlyWhileADeviceChangeMayBeUnseenUnlessNothingWatchesDevices) {
    constexpr Nanoseconds kSecond = milliseconds(1000);
    // A pump one interval before the settling ends still asks for a check, which falls exactly on
    // kSecond + kPadSettleTime; a pump at that very time asks for none.
    const struct {
        const char* what;
        bool watching;
        Nanoseconds lastPump;
        std::optional<Nanoseconds> changedAt;
        std::optional<Nanoseconds> check;
    } cases[] = {
        {"no watch: a check each interval", false, kSecond, std::nullopt,
         kSecond + kPadCheckInterval},
        {"no watch, a change long ago", false, 9 * kSecond, kSecond,
         9 * kSecond + kPadCheckInterval},
        {"watched, nothing changed: no wake", true, kSecond, std::nullopt, std::nullopt},
        {"watched, just changed", true, kSecond, kSecond, kSecond + kPadCheckInterval},
        {"watched, the last check of the settling", true,
         kSecond + kPadSettleTime - kPadCheckInterval, kSecond, kSecond + kPadSettleTime},
        {"watched, settled", true, kSecond + kPadSettleTime, kSecond, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextPadCheck(c.watching, c.lastPump, c.changedAt), c.check) << c.what;
}

TEST(FramePacer, AsksForNoFrameUntilSomethingMayHaveChanged) {
    FramePacer pacer(milliseconds(16));
    EXPECT_EQ(pacer.nextFrame(), std::nullopt);
    EXPECT_FALSE(pacer.isDue(kNanosecondsPerSecond));
    pacer.invalidate();
    EXPECT_TRUE(pacer.isDue(kNanosecondsPerSecond));
    pacer.didFrame(kNanosecondsPerSecond);
    EXPECT_EQ(pacer.nextFrame(), std::nullopt);
}

TEST(FramePacer, KeepsFramesOnTheGridWhenWokenLateAndStartsAtOnceAfterAPause) {
    const Nanoseconds interval = milliseconds(16);
    FramePacer pacer(interval);
    pacer.invalidate();
    pacer.didFrame(milliseconds(1000));
    for (int frame = 1; frame <= 50; ++frame) {
        pacer.invalidate();
        // Slots count from the first frame, not the last one drawn: frame 3 is reported at 1051 ms
        // for its slot at 1048, and the next slot is still 1064, not 1067.
        const Nanoseconds slot = milliseconds(1000) + frame * interval;
        ASSERT_EQ(pacer.nextFrame(), slot);
        EXPECT_FALSE(pacer.isDue(slot - 1));
        // Woken up to 3 ms late each time: the grid does not drift.
        pacer.didFrame(slot + milliseconds(frame % 4));
    }
    // Idle for a while, then a change: drawn at once, and the grid starts again from there.
    const Nanoseconds later = milliseconds(5000);
    pacer.invalidate();
    EXPECT_TRUE(pacer.isDue(later));
    pacer.didFrame(later);
    pacer.invalidate();
    EXPECT_EQ(pacer.nextFrame(), later + interval);
}

TEST(FramePacer, FrameIntervalFollowsTheRefreshRateWithSixtyHertzWhenUnknown) {
    // Rounded to the nearest nanosecond: a sixtieth of a second goes up, a 144th goes down.
    EXPECT_EQ(frameIntervalForRefreshRate(60), 16'666'667);
    EXPECT_EQ(frameIntervalForRefreshRate(0), 16'666'667);
    EXPECT_EQ(frameIntervalForRefreshRate(144), 6'944'444);
    EXPECT_EQ(frameIntervalForRefreshRate(50), 20'000'000);
}

}  // namespace
}  // namespace pomelo::platform::sdl
