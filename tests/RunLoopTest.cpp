#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/RandomSource.h"
#include "platform/RunLoop.h"

namespace pomelo::platform {
namespace {

constexpr Nanoseconds kTick = milliseconds(10);
// With kTick this gives two grids that meet every 50 ms, which the test of same-instant order
// relies on.
constexpr Nanoseconds kUpdate = milliseconds(25);

class RunLoopTest : public ::testing::Test {
  protected:
    // Must stay above loop, which is built from it: members are initialised in declaration order.
    ManualClock clock{milliseconds(1000)};
    RunLoop loop{clock};
};

TEST_F(RunLoopTest, SecondsConvertToExactNanoseconds) {
    EXPECT_EQ(nanosecondsFromSeconds(0.01), 10'000'000);
    EXPECT_EQ(nanosecondsFromSeconds(0.025), 25'000'000);
}

TEST_F(RunLoopTest, EarliestDeadlineIgnoresMissingOnes) {
    EXPECT_EQ(earliest(std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(earliest(5, std::nullopt), 5);
    EXPECT_EQ(earliest(std::nullopt, 7), 7);
    EXPECT_EQ(earliest(9, 7), 7);
}

TEST_F(RunLoopTest, FirstFiringComesOneIntervalAfterSchedulingNeverInsideIt) {
    std::vector<Nanoseconds> firings;
    const Nanoseconds start = clock.now();
    loop.scheduleRepeating(kTick, [&] { firings.push_back(clock.now()); });
    EXPECT_EQ(loop.runDue(), 0);
    // Stops one nanosecond short of the first deadline, so a firing that came even slightly early
    // would be counted.
    clock.advance(kTick - 1);
    EXPECT_EQ(loop.runDue(), 0);
    loop.runUntil(clock, start + 3 * kTick);
    EXPECT_EQ(firings,
              (std::vector<Nanoseconds>{start + kTick, start + 2 * kTick, start + 3 * kTick}));
}

TEST_F(RunLoopTest, TimerInvalidatedInItsOwnFiringNeverFiresAgain) {
    int firings = 0;
    std::weak_ptr<Timer> timer;
    // The callback captures the weak pointer by reference, because the pointer is assigned only
    // when scheduleRepeating() returns. That is in time, since nothing fires before runDue().
    timer = loop.scheduleRepeating(kTick, [&] {
        ++firings;
        timer.lock()->invalidate();
    });
    // Late enough that a catch-up would otherwise fire it twice more in the same call.
    clock.advance(kTick * 3);
    loop.runDue();
    // A further second covers 100 more intervals, so a timer that was still scheduled would show
    // up clearly in the count.
    loop.runUntil(clock, clock.now() + milliseconds(1000));
    EXPECT_EQ(firings, 1);
    // The test holds just a weak pointer, so expiry proves that no owner is left, the loop
    // included.
    EXPECT_TRUE(timer.expired()) << "the loop still holds an invalidated timer";
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
}

// How a late caller is served: walking through the deadlines loses nothing and each firing
// reads its own deadline; a single runDue() fires once, at now, and skips to the grid point
// after it.
TEST_F(RunLoopTest, LateCallsAreServedAsTheContractSays) {
    struct Case {
        const char* name;
        Nanoseconds late;  // after the first deadline
        bool walk;         // runUntil() rather than one runDue()
        int firings;
    };
    const Case cases[] = {
        {"on time, walked", 0, true, 1},
        {"a 50 ms frame, walked", milliseconds(40), true, 5},
        {"a 2 s stall, walked", milliseconds(1990), true, 200},
        {"on time, one runDue", 0, false, 1},
        {"a 50 ms frame, one runDue", milliseconds(40), false, 1},
        {"a 2 s stall, one runDue", milliseconds(1990), false, 1},
    };
    for (const Case& c : cases) {
        ManualClock caseClock{milliseconds(1000)};
        RunLoop caseLoop{caseClock};
        const Nanoseconds start = caseClock.now();
        std::vector<Nanoseconds> seen;
        auto timer = caseLoop.scheduleRepeating(kTick, [&] { seen.push_back(caseClock.now()); });
        // A handler that takes the firing's instant is told what the clock reads for it.
        std::vector<Nanoseconds> told;
        caseLoop.scheduleRepeating(kTick, [&](Nanoseconds now) { told.push_back(now); });
        const Nanoseconds until = start + kTick + c.late;
        if (c.walk) {
            caseLoop.runUntil(caseClock, until);
        } else {
            caseClock.setNow(until);
            caseLoop.runDue();
        }
        ASSERT_EQ(static_cast<int>(seen.size()), c.firings) << c.name;
        EXPECT_EQ(told, seen) << c.name;
        if (c.walk) {
            for (std::size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i], start + static_cast<Nanoseconds>(i + 1) * kTick) << c.name;
            }
        }
        const Nanoseconds next = timer.lock()->nextFireTime();
        EXPECT_EQ(next, until + kTick) << c.name << ": the next firing left the grid";
    }
}

TEST_F(RunLoopTest, DroppingMissedFiringsKeepsEveryTimerOnItsGrid) {
    const Nanoseconds start = clock.now();
    auto tick = loop.scheduleRepeating(kTick, [] {});
    auto update = loop.scheduleRepeating(kUpdate, [] {});
    // The first multiple of 10 ms not before 2003 is 2010, and of 25 ms it is 2025. Adding the
    // interval to 2003 instead would give 2013 and 2028, off both grids.
    loop.dropMissedBefore(start + milliseconds(2003));
    EXPECT_EQ(tick.lock()->nextFireTime(), start + milliseconds(2010));
    EXPECT_EQ(update.lock()->nextFireTime(), start + milliseconds(2025));
    // A deadline exactly at the instant is not missed.
    loop.dropMissedBefore(start + milliseconds(2010));
    EXPECT_EQ(tick.lock()->nextFireTime(), start + milliseconds(2010));
}

TEST_F(RunLoopTest, TimersDueAtTheSameInstantFireInSchedulingOrder) {
    std::string order;
    loop.scheduleRepeating(kUpdate, [&] { order += 'u'; });
    loop.scheduleRepeating(kTick, [&] { order += 't'; });
    // The walk meets t at 10 and 20 ms, u at 25, t at 30 and 40, then u and t together at 50.
    loop.runUntil(clock, clock.now() + milliseconds(50));
    // At 50 ms both are due: the earlier-scheduled one goes first.
    EXPECT_EQ(order, "ttuttut");
}

TEST_F(RunLoopTest, SuspendedLoopFiresNothingAndResumesWithoutABurst) {
    const Nanoseconds start = clock.now();
    int firings = 0;
    auto timer = loop.scheduleRepeating(kTick, [&] { ++firings; });
    loop.suspend();
    clock.advance(milliseconds(2003));
    EXPECT_EQ(loop.runDue(), 0);
    EXPECT_EQ(loop.nextDeadline(), std::nullopt);
    loop.resume();
    // Resuming has to skip the deadlines from 10 to 2000 ms, so nothing is due at 2003 and the
    // next one is 2010.
    EXPECT_EQ(loop.runDue(), 0) << "what fell due while suspended was replayed";
    EXPECT_EQ(firings, 0);
    EXPECT_EQ(loop.nextDeadline(), start + milliseconds(2010));
    loop.runUntil(clock, start + milliseconds(2030));
    EXPECT_EQ(firings, 3);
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
        // The wake-up comes less than 4 ms after the deadline. That is shorter than either
        // interval, so a runDue() never finds two deadlines of one timer behind it and drops none.
        const Nanoseconds wake = *loop.nextDeadline() + milliseconds(jitter.next() % 4) +
                                 static_cast<Nanoseconds>(jitter.next() % 1'000'000);
        // Clamping to the end lets the deadlines at exactly 10 s fire and keeps later ones out:
        // 10,000 / 10 = 1000 ticks and 10,000 / 25 = 400 updates.
        clock.setNow(std::min(wake, end));
        loop.runDue();
    }
    EXPECT_EQ(ticks, 1000);
    EXPECT_EQ(updates, 400);
}

// What a handler may do to the loop in the middle of one instant's firings, with three timers
// due together: the others still fire once each, in scheduling order, whether the loop's table
// moves under the firing, a timer is stopped before its turn or the loop is run again from
// inside.
TEST_F(RunLoopTest, AHandlerChangingTheLoopMidInstantLeavesTheOthersInOrder) {
    struct Case {
        const char* name;
        void (*firstHandlerDoes)(RunLoop& loop, std::weak_ptr<Timer> (&timers)[3],
                                 std::string& order);
        const char* order;  // over two instants
        bool secondStopped;
    };
    const Case cases[] = {
        {"nothing", [](RunLoop&, std::weak_ptr<Timer>(&)[3], std::string&) {}, "abcabc", false},
        {"schedules enough timers to move the table",
         [](RunLoop& runLoop, std::weak_ptr<Timer>(&)[3], std::string& order) {
             for (int i = 0; i < 64; ++i) {
                 runLoop.scheduleRepeating(kTick * 100, [&order] { order += 'n'; });
             }
         },
         "abcabc", false},
        {"stops the second before its turn",
         [](RunLoop&, std::weak_ptr<Timer>(&timers)[3], std::string&) {
             if (auto second = timers[1].lock()) second->invalidate();
         },
         "acac", true},
        {"stops itself",
         [](RunLoop&, std::weak_ptr<Timer>(&timers)[3], std::string&) {
             timers[0].lock()->invalidate();
         },
         "abcbc", false},
        {"runs the loop again",
         [](RunLoop& runLoop, std::weak_ptr<Timer>(&)[3], std::string&) { runLoop.runDue(); },
         "abcabc", false},
    };
    for (const Case& c : cases) {
        ManualClock caseClock{milliseconds(1000)};
        RunLoop caseLoop{caseClock};
        std::string order;
        std::weak_ptr<Timer> timers[3];
        timers[0] = caseLoop.scheduleRepeating(kTick, [&] {
            order += 'a';
            c.firstHandlerDoes(caseLoop, timers, order);
        });
        timers[1] = caseLoop.scheduleRepeating(kTick, [&] { order += 'b'; });
        timers[2] = caseLoop.scheduleRepeating(kTick, [&] { order += 'c'; });
        const Nanoseconds start = caseClock.now();
        caseClock.setNow(start + kTick);
        caseLoop.runDue();
        EXPECT_EQ(caseLoop.nextDeadline(), start + 2 * kTick) << c.name;
        caseLoop.runUntil(caseClock, start + 2 * kTick);
        EXPECT_EQ(order, c.order) << c.name;
        EXPECT_EQ(timers[1].expired(), c.secondStopped) << c.name;
        EXPECT_EQ(caseLoop.firingCount(), order.size()) << c.name;
    }
}

// A handler that asks for the next deadline mid-instant is told the truth: the timers still to
// fire at this instant first, then the next grid point.
TEST_F(RunLoopTest, NextDeadlineAskedInsideAFiringIsCurrent) {
    const Nanoseconds start = clock.now();
    std::vector<std::optional<Nanoseconds>> seen;
    loop.scheduleRepeating(kTick, [&] { seen.push_back(loop.nextDeadline()); });
    loop.scheduleRepeating(kTick, [&] { seen.push_back(loop.nextDeadline()); });
    loop.runUntil(clock, start + kTick);
    EXPECT_EQ(seen, (std::vector<std::optional<Nanoseconds>>{start + kTick, start + 2 * kTick}));
}

// Many timers on unrelated intervals, some stopped by their own or another's handler, some
// scheduled from inside a firing, a stall dropped: every firing is the one a plain model picks,
// the earliest (deadline, scheduling order), at its deadline.
TEST_F(RunLoopTest, FiringsOfManyTimersMatchAPlainModel) {
    struct Model {
        Nanoseconds deadline;
        Nanoseconds interval;
        bool valid;
    };
    std::vector<Model> model;
    std::vector<std::weak_ptr<Timer>> timers;
    int firings = 0;
    SeededRandom random(7);
    std::function<void(int)> schedule = [&](int id) {
        const Nanoseconds interval = milliseconds(1 + static_cast<int>(random.next() % 40));
        model.push_back({clock.now() + interval, interval, true});
        timers.push_back(loop.scheduleRepeating(interval, [&, id] {
            int expected = -1;
            for (std::size_t i = 0; i < model.size(); ++i) {
                if (model[i].valid &&
                    (expected < 0 || model[i].deadline < model[expected].deadline)) {
                    expected = static_cast<int>(i);
                }
            }
            ASSERT_EQ(id, expected) << "firing " << firings;
            ASSERT_EQ(clock.now(), model[id].deadline) << "firing " << firings;
            ++firings;
            model[id].deadline += model[id].interval;
            const std::uint32_t roll = random.next() % 50;
            if (roll == 0) {
                const std::size_t victim = random.next() % timers.size();
                if (auto timer = timers[victim].lock()) timer->invalidate();
                model[victim].valid = false;
            } else if (roll == 1 && timers.size() < 40) {
                schedule(static_cast<int>(timers.size()));
            }
        }));
    };
    for (int id = 0; id < 12; ++id) schedule(id);
    const Nanoseconds start = clock.now();
    loop.runUntil(clock, start + milliseconds(3000));
    // A stall of a second and a half, dropped as a front end drops it.
    clock.setNow(start + milliseconds(4500));
    loop.dropMissedBefore(clock.now());
    for (Model& m : model) {
        while (m.deadline < clock.now()) m.deadline += m.interval;
    }
    loop.runUntil(clock, start + milliseconds(6000));
    EXPECT_GT(firings, 1000);
    EXPECT_GT(timers.size(), 12u) << "no timer was scheduled from inside a firing";
    EXPECT_LT(std::count_if(model.begin(), model.end(), [](const Model& m) { return m.valid; }),
              static_cast<std::ptrdiff_t>(model.size()))
        << "no timer was stopped";
}

// A caller may hold a locked timer past the loop's end; stopping or reading it then is harmless.
TEST_F(RunLoopTest, ATimerHeldPastItsLoopCanStillBeStopped) {
    std::shared_ptr<Timer> held;
    {
        ManualClock caseClock{0};
        RunLoop caseLoop{caseClock};
        held = caseLoop.scheduleRepeating(kTick, [] {}).lock();
        caseLoop.runUntil(caseClock, kTick);
    }
    EXPECT_EQ(held->nextFireTime(), 2 * kTick);
    held->invalidate();
    EXPECT_FALSE(held->isValid());
}

}  // namespace
}  // namespace pomelo::platform
