#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RandomSource.h"
#include "platform/RunLoop.h"

namespace pomelo::platform {
namespace {

constexpr Nanoseconds kTick = milliseconds(10);
constexpr Nanoseconds kUpdate = milliseconds(25);

class RunLoopTest : public ::testing::Test {
  protected:
    ManualClock clock{milliseconds(1000)};
    RunLoop loop{clock};
};

TEST_F(RunLoopTest, SecondsConvertToExactNanoseconds) {
    EXPECT_EQ(nanosecondsFromSeconds(0.01), 10'000'000);
    EXPECT_EQ(nanosecondsFromSeconds(0.025), 25'000'000);
}

TEST_F(RunLoopTest, FirstFiringComesOneIntervalAfterSchedulingNeverInsideIt) {
    std::vector<Nanoseconds> firings;
    const Nanoseconds start = clock.now();
    loop.scheduleRepeating(kTick, [&] { firings.push_back(clock.now()); });
    EXPECT_EQ(loop.runDue(), 0);
    clock.advance(kTick - 1);
    EXPECT_EQ(loop.runDue(), 0);
    loop.runUntil(clock, start + 3 * kTick);
    EXPECT_EQ(firings,
              (std::vector<Nanoseconds>{start + kTick, start + 2 * kTick, start + 3 * kTick}));
}

TEST_F(RunLoopTest, TimerInvalidatedInItsOwnFiringNeverFiresAgain) {
    int firings = 0;
    std::weak_ptr<Timer> timer;
    timer = loop.scheduleRepeating(kTick, [&] {
        ++firings;
        timer.lock()->invalidate();
    });
    // Late enough that a catch-up would otherwise fire it twice more in the same call.
    clock.advance(kTick * 3);
    loop.runDue();
    loop.runUntil(clock, clock.now() + milliseconds(1000));
    EXPECT_EQ(firings, 1);
    EXPECT_TRUE(timer.expired()) << "the loop still holds an invalidated timer";
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
}

TEST_F(RunLoopTest, SlowFrameIsCaughtUpBackToBack) {
    int firings = 0;
    loop.scheduleRepeating(kTick, [&] { ++firings; });
    clock.advance(kTick * 3);  // two firings late
    EXPECT_EQ(loop.runDue(), 3);
    EXPECT_EQ(firings, 3);
}

TEST_F(RunLoopTest, LongStallDropsMissedFiringsAndKeepsTheGrid) {
    const Nanoseconds start = clock.now();
    int firings = 0;
    auto timer = loop.scheduleRepeating(kTick, [&] { ++firings; });
    clock.advance(kTick + milliseconds(5000) + milliseconds(3));
    loop.runDue();
    EXPECT_LE(firings, 3) << "a stall was replayed as a burst";
    EXPECT_GE(firings, 1);
    const Nanoseconds next = timer.lock()->nextFireTime();
    EXPECT_GT(next, clock.now());
    EXPECT_LE(next, clock.now() + kTick);
    EXPECT_EQ((next - start) % kTick, 0) << "the timer left its grid";
}

TEST_F(RunLoopTest, TimersDueAtTheSameInstantFireInSchedulingOrder) {
    std::string order;
    loop.scheduleRepeating(kUpdate, [&] { order += 'u'; });
    loop.scheduleRepeating(kTick, [&] { order += 't'; });
    loop.runUntil(clock, clock.now() + milliseconds(50));
    // At 50 ms both are due: the earlier-scheduled one goes first.
    EXPECT_EQ(order, "ttuttut");
}

TEST_F(RunLoopTest, SuspendedLoopFiresNothingAndResumesWithoutABurst) {
    int firings = 0;
    loop.scheduleRepeating(kTick, [&] { ++firings; });
    loop.suspend();
    clock.advance(milliseconds(2000));
    EXPECT_EQ(loop.runDue(), 0);
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
    loop.resume();
    loop.runDue();
    EXPECT_LE(firings, 3);
}

// A desktop loop that wakes a little after each deadline, as a real OS does, holds the rates.
TEST_F(RunLoopTest, TenSecondsWithWakeUpJitterGiveExactCounts) {
    int ticks = 0;
    int updates = 0;
    const Nanoseconds start = clock.now();
    loop.scheduleRepeating(kTick, [&] { ++ticks; });
    loop.scheduleRepeating(kUpdate, [&] { ++updates; });
    SeededRandom jitter(42);
    const Nanoseconds end = start + milliseconds(10'000);
    while (clock.now() < end) {
        const Nanoseconds wake = *loop.nextDeadline() + milliseconds(jitter.next() % 4) +
                                 static_cast<Nanoseconds>(jitter.next() % 1'000'000);
        clock.setNow(std::min(wake, end));
        loop.runDue();
    }
    EXPECT_EQ(ticks, 1000);
    EXPECT_EQ(updates, 400);
}

TEST(SeededRandom, SameSeedSameSequence) {
    SeededRandom a(7);
    SeededRandom b(7);
    SeededRandom c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto va = a.next();
        EXPECT_EQ(va, b.next());
        differs = differs || va != c.next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace pomelo::platform
