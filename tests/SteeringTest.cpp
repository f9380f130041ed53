/*
 * Checks how tilt samples move the cloud: a sample shifts it by 25 points per g along x, held
 * between 50 and 320, and leaves y alone. The first tests hand samples straight to the screen, to
 * pin down the arithmetic and the odd values. The later ones go through the shared accelerometer,
 * which reads a tilt source and delivers to one delegate while the runtime runs. They show when a
 * screen becomes that delegate, how often it is served and how long it stays so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "GameTestSupport.h"

namespace pomelo {
namespace {

using testing::GameFixture;

// Applies the same tilt a given number of times from startX; the result is compared exactly,
// without tolerance.
struct SteeringCase {
    const char* what;
    float startX;
    double tilt;
    int updates;
    float expectedX;
};

TEST(Steering, MovesTheCloudByTwentyFivePointsPerGWithinItsBounds) {
    // At 0.5 g an update adds 12.5 points: from 160, twelve reach 310, and the thirteenth would
    // reach 322.5 and is held at 320. At 1 g, ten updates from 50 reach 300 and the eleventh is
    // cut from 325 to 320.
    const SteeringCase cases[] = {
        {"half a g, one update", 160, 0.5, 1, 172.5f},
        {"13th update at 0.5 g stops on the right bound", 160, 0.5, 13, 320},
        {"12th update is still inside", 160, 0.5, 12, 310},
        {"-0.2 g from 53 ends on the left bound", 53, -0.2, 1, 50},
        {"-1 g from 60 ends at 50, not 35", 60, -1, 1, 50},
        {"1 g crosses the whole row in 11 updates", 50, 1, 11, 320},
        {"level leaves the cloud where it is", 161.25f, 0, 5, 161.25f},
        {"exactly on the left bound stays", 50, 0, 1, 50},
        {"exactly on the right bound stays", 320, 0, 1, 320},
        {"beyond the left bound is pulled in even when level", 10, 0, 1, 50},
        {"beyond the right bound is pulled in even when level", 400, 0, 1, 320},
        {"a cloud held at a bound leaves it at once", 320, -0.02, 1, 319.5f},
        // A product of floats would end at 178.9386.
        {"the step is the double product rounded once", 160, 0.7575436, 1, 178.93858f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for every case, so no position carries over from the one before.
        GameFixture<EasyView> game;
        const float y = game.screen.cloud()->center().y;
        game.screen.cloud()->setCenter({c.startX, y});
        for (int i = 0; i < c.updates; ++i) {
            game.screen.accelerometerDidAccelerate(game.runtime->sharedAccelerometer(),
                                                   {c.tilt, 0, -1, 0});
        }
        EXPECT_EQ(game.screen.cloud()->center().x, c.expectedX);
        // The other axes of the sample are not zero, yet they must not move the cloud vertically.
        EXPECT_EQ(game.screen.cloud()->center().y, y);
    }
}

TEST(Steering, AnInfiniteSampleLandsOnABoundAndANaNSampleIsNoSample) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        float startX;
        double tilt;
        float expectedX;
    };
    // An infinite tilt gives an infinite position, which the bounds turn into 320 or 50. A NaN
    // sample must change nothing at all: a cloud at 400 stays there, although even a level sample
    // would pull it in to 320.
    const Case cases[] = {
        {160, kInf, 320}, {50, kInf, 320},  {320, kInf, 320}, {10, kInf, 320},
        {160, -kInf, 50}, {320, -kInf, 50}, {50, -kInf, 50},  {400, -kInf, 50},
        {160, kNaN, 160}, {50, kNaN, 50},   {320, kNaN, 320}, {400, kNaN, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tilt " << c.tilt << " from " << c.startX);
        GameFixture<EasyView> game;
        game.placeCloud(c.startX);
        const float y = game.screen.cloud()->center().y;
        game.screen.accelerometerDidAccelerate(game.runtime->sharedAccelerometer(),
                                               {c.tilt, 0, -1, 0});
        EXPECT_EQ(game.screen.cloud()->center().x, c.expectedX);
        EXPECT_EQ(game.screen.cloud()->center().y, y);
        // The next ordinary sample steers from there as usual.
        game.screen.accelerometerDidAccelerate(game.runtime->sharedAccelerometer(),
                                               {-0.5, 0, -1, 0});
        // Shows that no infinity or NaN was kept. At -0.5 g the cloud moves 12.5 points left: 320
        // becomes 307.5, 50 stays 50, and the 400 left by a NaN sample becomes 387.5 and is held
        // at 320.
        EXPECT_EQ(game.screen.cloud()->center().x, std::clamp(c.expectedX - 12.5f, 50.0f, 320.0f));
    }
}

TEST(Steering, UpdatesArriveFortyTimesASecondFromTheTiltSourceOnceAGameStarts) {
    GameFixture<EasyView> game;
    platform::SettableTilt tilt;
    tilt.setX(0.02);
    game.runtime->sharedAccelerometer().setTiltSource(&tilt);
    game.placeCloud(100);
    game.runtime.run(1.0);
    // The tilt source is set and a full second passes, but before a start no sample reaches the
    // screen.
    EXPECT_EQ(game.screen.cloud()->center().x, 100) << "the cloud moved before any game";
    game.pressStart();
    game.runtime.run(1.0);
    // 40 updates of 0.5 points each.
    EXPECT_FLOAT_EQ(game.screen.cloud()->center().x, 120);
}

TEST(Steering, ASecondGameOnTheSameScreenKeepsItTheOneDelegateAtFortyUpdatesASecond) {
    GameFixture<EasyView> game;
    platform::SettableTilt tilt;
    platform::Accelerometer& accelerometer = game.runtime->sharedAccelerometer();
    accelerometer.setTiltSource(&tilt);
    game.random->setFallback(120);  // every fall line crosses the cloud: the game soon ends
    game.pressStart();
    game.runTicks(3000);
    ASSERT_EQ(game.screen.parentViewController(), nullptr) << "the first game did not end";

    // Spoils the interval on purpose, so that the second start has to set it again. If it did not,
    // ten updates in a second would take the cloud just to 105.
    accelerometer.setUpdateInterval(0.1);
    game.shown.host.presentModalViewController(game.screen);
    game.random->setFallback(0);
    game.pressStart();
    EXPECT_EQ(accelerometer.delegate(), &game.screen);
    EXPECT_EQ(accelerometer.updateInterval(), 0.025);
    game.placeCloud(100);
    // Set after the cloud is placed, so the second that follows is measured from exactly 100.
    tilt.setX(0.02);
    game.runtime.run(1.0);
    // 40 updates of 0.5 points each, each delivered once.
    EXPECT_FLOAT_EQ(game.screen.cloud()->center().x, 120);
}

TEST(Steering, FollowsTheScreenWhereAGameStartedLastEvenAfterItsGameEnded) {
    testing::ManualRuntime runtime(std::make_unique<testing::ScriptedRandom>(120));
    testing::ShownHost shown(*runtime);
    EasyView easy(*runtime);
    HardView hard(*runtime);
    platform::SettableTilt tilt;
    platform::Accelerometer& accelerometer = runtime->sharedAccelerometer();
    accelerometer.setTiltSource(&tilt);

    shown.host.presentModalViewController(easy);
    easy.tapStart();
    runtime.run(60);  // every line crosses the cloud: the game ends well within this
    ASSERT_EQ(easy.parentViewController(), nullptr) << "the easy game did not end";
    // The end of a game does not take the screen off the accelerometer; the next start elsewhere
    // does.
    EXPECT_EQ(accelerometer.delegate(), &easy);
    const float easyBefore = easy.cloud()->center().x;
    tilt.setX(-0.2);
    runtime.run(0.1);
    // Compares the direction alone. At 40 updates a second, 0.1 s brings about four of them, 5
    // points each, unless the left bound stops the cloud earlier.
    EXPECT_LT(easy.cloud()->center().x, easyBefore) << "the closed screen's cloud stopped steering";

    shown.host.presentModalViewController(hard);
    hard.tapStart();
    EXPECT_EQ(accelerometer.delegate(), &hard);
    EXPECT_EQ(accelerometer.updateInterval(), 0.025);
    // Both positions are read after the hard game has started, so what follows shows that samples
    // now go to one screen and no longer to the other.
    const float easyLeft = easy.cloud()->center().x;
    const float hardBefore = hard.cloud()->center().x;
    runtime.run(0.1);
    EXPECT_EQ(easy.cloud()->center().x, easyLeft);
    EXPECT_LT(hard.cloud()->center().x, hardBefore);
}

}  // namespace
}  // namespace pomelo
