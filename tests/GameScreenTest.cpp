#include <gtest/gtest.h>

#include <set>

#include "GameTestSupport.h"

namespace pomelo {
namespace {

using platform::makePoint;
using testing::GameFixture;

// The cloud's centre x at which nothing falling on x 0 can touch it.
constexpr float kCloudAway = 320;
// A fall line that passes through the cloud standing at its layout position (x 160).
constexpr std::uint32_t kOverCloud = 120;

TEST(GameScreen, BeforeTheFirstGameNothingRunsAndBothObjectsAreHidden) {
    GameFixture<EasyView> game;
    EXPECT_EQ(game.screen.mainInt(), 0);
    EXPECT_EQ(game.screen.mainInt2(), 0);
    EXPECT_TRUE(game.screen.banana()->isHidden());
    EXPECT_TRUE(game.screen.banana2()->isHidden());
    EXPECT_EQ(game.runtime->sharedAccelerometer().delegate(), nullptr);
    EXPECT_EQ(game.runtime->runLoop().nextDeadline(), std::nullopt);
}

TEST(GameScreen, StartSetsLivesAndHidesTheButtonButDoesNotTickYet) {
    GameFixture<EasyView> game;
    game.screen.label()->setText("7");
    const auto bananaBefore = game.screen.banana()->center();
    game.pressStart();
    EXPECT_EQ(game.screen.mainInt2(), 3);
    EXPECT_EQ(game.screen.label2()->text(), "3");
    EXPECT_TRUE(game.screen.startButton()->isHidden());
    EXPECT_EQ(game.screen.label()->text(), "7");
    EXPECT_TRUE(game.screen.banana()->isHidden());
    EXPECT_EQ(game.screen.banana()->center(), bananaBefore);
    EXPECT_EQ(game.screen.tickCount(), 0);
    EXPECT_TRUE(game.screen.timer().lock()->isValid());
    EXPECT_EQ(game.runtime->sharedAccelerometer().updateInterval(), 0.025);
    EXPECT_EQ(game.runtime->sharedAccelerometer().delegate(), &game.screen);
}

TEST(GameScreen, FirstFallLinesAreMaskedAndRespawnLinesAreRemainders) {
    GameFixture<EasyView> game;
    // Unsigned arithmetic on the largest draw: a mask gives 380, a remainder 255.
    game.random->push(0xFFFFFFFF);
    game.random->push(0x80);  // bit 7 is outside the mask
    game.pressStart();
    EXPECT_EQ(game.screen.x(), 380);
    EXPECT_EQ(game.screen.x1(), 0);
    game.random->push(0xFFFFFFFF);
    game.screen.change();
    EXPECT_EQ(game.screen.x(), 255);
    EXPECT_EQ(game.screen.banana()->center(), makePoint(255, 0));
    EXPECT_FALSE(game.screen.banana()->isHidden());
}

TEST(GameScreen, FirstFallLinesTakeOnlyTheSixtyFourMaskedValues) {
    testing::ManualRuntime runtime(std::make_unique<platform::SeededRandom>(2024));
    testing::ShownHost shown(*runtime);
    EasyView screen(*runtime);
    shown.host.presentModalViewController(screen);
    std::set<std::int32_t> firstLines;
    std::set<std::int32_t> respawnLines;
    for (int i = 0; i < 5000; ++i) {
        screen.tapStart();
        screen.timer().lock()->invalidate();
        firstLines.insert(screen.x());
        firstLines.insert(screen.x1());
        screen.change();
        screen.change1();
        respawnLines.insert(screen.x());
        respawnLines.insert(screen.x1());
    }
    std::set<std::int32_t> allowed;
    for (int v = 0; v <= 124; v += 4) allowed.insert(v);
    for (int v = 256; v <= 380; v += 4) allowed.insert(v);
    EXPECT_EQ(firstLines, allowed);
    EXPECT_EQ(respawnLines.size(), 320u);
    EXPECT_EQ(*respawnLines.begin(), 0);
    EXPECT_EQ(*respawnLines.rbegin(), 319);
}

// The tick on which an uncaught object passes the bottom, counted from the start of its descent.
struct FallTimes {
    const char* level;
    std::int64_t bananaFrom0, banana2From0, bananaFrom20, banana2From20;
};

template <typename Screen>
FallTimes measureFallTimes(const char* level) {
    GameFixture<Screen> game;
    game.random->setFallback(0);  // every fall line is x 0, far from the cloud
    game.placeCloud(kCloudAway);
    game.pressStart();
    game.runTicks(800);
    const auto& r = game.recorder;
    const std::int64_t firstBanana = r.firstTick("respawn banana bottom");
    const std::int64_t firstBanana2 = r.firstTick("respawn banana2 bottom");
    // The second descent starts at y 0, right after the first respawn.
    std::int64_t secondBanana = -1;
    std::int64_t secondBanana2 = -1;
    for (const auto& e : r.events) {
        if (e.what == "respawn banana bottom" && e.tick > firstBanana && secondBanana < 0)
            secondBanana = e.tick;
        if (e.what == "respawn banana2 bottom" && e.tick > firstBanana2 && secondBanana2 < 0)
            secondBanana2 = e.tick;
    }
    EXPECT_EQ(game.screen.mainInt(), 0);
    EXPECT_EQ(game.screen.mainInt2(), 3);
    return {level, secondBanana - firstBanana, secondBanana2 - firstBanana2, firstBanana,
            firstBanana2};
}

TEST(GameScreen, FallTimesOfEveryLevel) {
    // The first descent of a screen starts where the layout parks both objects, at y 20.
    const FallTimes expected[] = {
        {"easy", 283, 241, 271, 231},
        {"medium", 241, 209, 231, 201},
        {"hard", 209, 185, 201, 177},
    };
    const FallTimes measured[] = {
        measureFallTimes<EasyView>("easy"),
        measureFallTimes<MediumView>("medium"),
        measureFallTimes<HardView>("hard"),
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].level);
        EXPECT_EQ(measured[i].bananaFrom0, expected[i].bananaFrom0);
        EXPECT_EQ(measured[i].banana2From0, expected[i].banana2From0);
        EXPECT_EQ(measured[i].bananaFrom20, expected[i].bananaFrom20);
        EXPECT_EQ(measured[i].banana2From20, expected[i].banana2From20);
    }
}

// Where an uncaught object stands after `ticks` ticks of a game on x 0, the cloud away.
template <typename Screen>
platform::Point centreAfter(int ticks, FallingObject object) {
    GameFixture<Screen> game;
    game.random->setFallback(0);
    game.placeCloud(kCloudAway);
    game.pressStart();
    game.runTicks(ticks);
    return (object == FallingObject::banana ? game.screen.banana() : game.screen.banana2())
        ->center();
}

TEST(GameScreen, EachFallIsAddedInDoubleAndRoundedOncePerTick) {
    // Three ticks after the first respawn, where a sum of floats has drifted off the nearest
    // float (5.1000004 and 6.8999996).
    struct Case {
        const char* level;
        int tick;
        FallingObject object;
        float y;
    };
    const Case cases[] = {
        {"easy", 274, FallingObject::banana, 5.1f},
        {"medium", 204, FallingObject::banana2, 6.9f},
        {"hard", 204, FallingObject::banana, 6.9f},
    };
    const platform::Point measured[] = {
        centreAfter<EasyView>(cases[0].tick, cases[0].object),
        centreAfter<MediumView>(cases[1].tick, cases[1].object),
        centreAfter<HardView>(cases[2].tick, cases[2].object),
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].level);
        EXPECT_EQ(measured[i], makePoint(0, cases[i].y));
    }
}

TEST(GameScreen, CentreExactlyOnTheBottomLimitStaysForThatTick) {
    GameFixture<EasyView> game;
    game.placeCloud(kCloudAway);
    game.pressStart();
    game.screen.banana2()->setCenter({0, 0});
    game.runTicks(240);
    EXPECT_EQ(game.screen.banana2()->center().y, 480.0f);
    EXPECT_EQ(game.recorder.firstTick("respawn banana2 bottom"), -1);
    game.runTicks(1);
    EXPECT_EQ(game.recorder.firstTick("respawn banana2 bottom"), 241);
}

TEST(GameScreen, LateTickMovesTheObjectsNoFurther) {
    GameFixture<EasyView> game;
    game.placeCloud(kCloudAway);
    game.pressStart();
    const float startY = game.screen.banana()->center().y;
    game.runtime.clock->advance(platform::milliseconds(17));
    game.runtime->runLoop().runDue();
    EXPECT_EQ(game.screen.tickCount(), 1);
    EXPECT_EQ(game.screen.banana()->center().y, static_cast<float>(double{startY} + 1.7));
    EXPECT_EQ(game.screen.banana()->center().x, 0.0f);
}

TEST(GameScreen, CatchCountsOnceAndShowsTheObjectAgainOnTheTopEdge) {
    struct Case {
        const char* what;
        std::uint32_t bananaDraw;
        float cloudX;
        std::int32_t bananaLine;
    };
    const Case cases[] = {
        {"over the cloud where the layout puts it", kOverCloud, 160, 120},
        // The mask's largest line lies beyond the right edge; the cloud's right end reaches it.
        {"beyond the right edge, the cloud on its right bound", 0xFFFFFFFF, 320, 380},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture<EasyView> game;
        game.random->push(c.bananaDraw);
        game.random->push(0);  // banana2 on x 0, out of reach
        game.placeCloud(c.cloudX);
        game.pressStart();
        EXPECT_EQ(game.screen.x(), c.bananaLine);
        game.runTicks(1);
        EXPECT_EQ(game.screen.banana()->center().x, static_cast<float>(c.bananaLine));
        game.runTicks(399);
        EXPECT_EQ(game.screen.mainInt(), 1);
        EXPECT_EQ(game.screen.label()->text(), "1");
        EXPECT_EQ(game.screen.mainInt2(), 3);
        const auto catchTick = game.recorder.firstTick("catch banana");
        EXPECT_GT(catchTick, 0);
        EXPECT_LT(catchTick, 271) << "caught in its first descent, before the bottom";
        EXPECT_EQ(game.recorder.firstTick("respawn banana catch"), catchTick);
        EXPECT_FALSE(game.screen.banana()->isHidden());
    }
}

TEST(GameScreen, HiddenObjectsAreCaughtAndBothCatchesInOneTickScoreThenCostALife) {
    GameFixture<EasyView> game;
    game.random->setFallback(kOverCloud);
    game.pressStart();
    // Both just above the cloud's top edge, still hidden from the start.
    game.screen.banana()->setCenter({120, 345});
    game.screen.banana2()->setCenter({120, 345});
    game.runTicks(1);
    EXPECT_EQ(game.recorder.names(),
              (std::vector<std::string>{"start", "respawn banana catch", "catch banana",
                                        "respawn banana2 catch", "catch banana2"}));
    EXPECT_EQ(game.screen.mainInt(), 1);
    EXPECT_EQ(game.screen.mainInt2(), 2);
    EXPECT_EQ(game.screen.label2()->text(), "2");
}

TEST(GameScreen, ThirdLostLifeEndsTheGameInThatTickAndResetsTheScreen) {
    GameFixture<EasyView> game;
    game.random->setFallback(kOverCloud);  // every fall line crosses the cloud
    game.pressStart();
    std::vector<std::string> livesShown;
    std::int32_t lives = game.screen.mainInt2();
    while (game.screen.timer().lock() && game.screen.tickCount() < 5000) {
        game.runTicks(1);
        if (game.screen.mainInt2() != lives) {
            lives = game.screen.mainInt2();
            livesShown.push_back(game.screen.label2()->text());
        }
    }
    EXPECT_EQ(livesShown, (std::vector<std::string>{"2", "1", "3"}));
    const auto endTick = game.recorder.firstTick("end");
    ASSERT_GT(endTick, 0);
    EXPECT_EQ(game.screen.tickCount(), endTick);
    EXPECT_EQ(game.recorder.events.back().what, "end");

    GameScreen& s = game.screen;
    EXPECT_FALSE(s.startButton()->isHidden());
    EXPECT_EQ(s.mainInt(), 0);
    EXPECT_EQ(s.mainInt2(), 0);
    EXPECT_EQ(s.label()->text(), "0");
    EXPECT_EQ(s.label2()->text(), "3");
    EXPECT_TRUE(s.banana()->isHidden());
    EXPECT_TRUE(s.banana2()->isHidden());
    EXPECT_EQ(s.banana()->center(), makePoint(20, 20));
    EXPECT_EQ(s.banana2()->center(), makePoint(183, 20));
    EXPECT_EQ(s.parentViewController(), nullptr);
    EXPECT_EQ(game.shown.window->topViewController(), &game.shown.host);
    EXPECT_EQ(game.runtime->sharedAccelerometer().delegate(), &s)
        << "steering stays with the screen";

    game.runTicks(500);
    EXPECT_EQ(s.tickCount(), endTick) << "a tick ran after the end";
    EXPECT_EQ(s.banana()->center(), makePoint(20, 20));
}

TEST(GameScreen, TheLastLifeStillRespawnsBanana2BeforeTheEndSoTheNextGameDrawsAfterIt) {
    GameFixture<EasyView> game;
    game.random->push(0);           // banana on x 0, out of reach
    game.random->push(kOverCloud);  // banana2 over the cloud
    game.random->push(kOverCloud);  // the respawns after the first two lost lives
    game.random->push(kOverCloud);
    game.random->push(4);  // the respawn in the tick that takes the last life
    game.random->push(8);  // the next game's first fall lines
    game.random->push(12);
    game.pressStart();
    for (int life = 0; life < 3; ++life) {
        // Just above the cloud's top edge: the next tick catches it.
        game.screen.banana2()->setCenter({0, 345});
        game.runTicks(1);
    }
    ASSERT_EQ(game.recorder.firstTick("end"), 3);
    EXPECT_EQ(game.screen.x1(), 4);

    game.shown.host.presentModalViewController(game.screen);
    game.pressStart();
    EXPECT_EQ(game.screen.x(), 8);
    EXPECT_EQ(game.screen.x1(), 12);
}

TEST(GameScreen, NextGameOnTheSameScreenStartsAfreshFromTheParkedPlaces) {
    GameFixture<EasyView> game;
    game.random->setFallback(kOverCloud);
    game.pressStart();
    game.runTicks(3000);
    ASSERT_GT(game.recorder.firstTick("end"), 0);

    game.shown.host.presentModalViewController(game.screen);
    EXPECT_EQ(game.screen.bannerView()->superview(), &game.screen.view());
    EXPECT_EQ(game.screen.view().subviews().back(), game.screen.bannerView())
        << "one banner, on top";
    game.random->setFallback(0);
    game.placeCloud(kCloudAway);
    const std::size_t before = game.recorder.events.size();
    game.pressStart();
    EXPECT_EQ(game.screen.mainInt2(), 3);
    game.runTicks(300);
    // From y 20 the first descent of banana2 passes the bottom on tick 231, as in any later game.
    EXPECT_EQ(game.recorder.firstTick("respawn banana2 bottom", before), 231);

    // The first game scored; the next one counts from zero again.
    game.random->setFallback(kOverCloud);
    game.placeCloud(160);
    const std::size_t second = game.recorder.events.size();
    while (game.recorder.firstTick("catch banana", second) < 0 && game.screen.tickCount() < 3000)
        game.runTicks(1);
    EXPECT_EQ(game.screen.label()->text(), "1");
    EXPECT_EQ(game.screen.mainInt(), 1);
}

}  // namespace
}  // namespace pomelo
