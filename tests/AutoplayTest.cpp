/*
 * Lets the bot play inside a complete session and judges it from outside, by the log, the tilt it
 * reports and the text drawn. BotSession wires bot, log and front end together, and playFor moves
 * the session's time on by a given number of seconds. Events then arrive as JSON lines in Lines,
 * which the tests search by substring. Drawn text reaches NoFrontEnd when the session presents, so
 * a test has to present before it asks what is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Classes/MainInterface.h"
#include "platform/Window.h"
#include "platform/launch/Session.h"
#include "tests/SessionInternals.h"

namespace pomelo {
namespace {

using platform::Nanoseconds;

// Its clock stands at 0, so a test moves time by stepping the session. present replaces the
// previous list, and shows searches just the latest one for a text command equal to the whole
// string.
class NoFrontEnd final : public platform::FrontEnd {
  public:
    Nanoseconds now() const override { return 0; }
    void present(const platform::DrawList& list) override { last = list; }
    bool shows(const std::string& text) const {
        return std::any_of(last.begin(), last.end(), [&](const platform::DrawCommand& c) {
            return c.kind == platform::DrawCommand::Kind::text && c.name == text;
        });
    }
    platform::DrawList last;
};

// Collects the log's lines.
class Lines final : public platform::LineSink {
  public:
    void writeLine(std::string_view line) override { all.emplace_back(line); }
    std::vector<std::string> with(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& line : all) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> all;
};

// The bot's session, with its tilt samples taken as the accelerometer reads them.
struct BotSession {
    // The raw pointer is taken before the move, because a moved-from unique_ptr is null.
    explicit BotSession(AutoplaySettings bot, std::uint64_t seed = 4) {
        auto player = std::make_unique<Autoplay>(std::move(bot));
        autoplay = player.get();
        platform::SessionSettings settings;
        settings.seed = seed;
        settings.log = platform::logTo(&log, &attachGameLog);
        settings.longestStep = 0;
        settings.bot = std::move(player);
        settings.botSign = "The bot plays";
        session.emplace(&loadMainInterface, frontEnd, std::move(settings));
    }
    // step takes a point in time, not a duration, hence the sum with now().
    void playFor(double seconds) {
        session->step(session->now() + platform::nanosecondsFromSeconds(seconds));
    }
    // The cast is unchecked: it holds because the constructor builds the session with
    // loadMainInterface.
    PomeloMainInterface& game() {
        return static_cast<PomeloMainInterface&>(
            platform::SessionInternals::application(*session).mainInterface());
    }

    NoFrontEnd frontEnd;
    Lines log;
    Autoplay* autoplay = nullptr;
    // Declared last so that it is destroyed first, while the log and the front end it was given
    // still exist.
    std::optional<platform::Session> session;
};

TEST(Autoplay, PressesThroughTheMenusAndPlaysItsLevelsInTurn) {
    BotSession bot({});
    bot.playFor(1);
    const std::vector<std::string> starts = bot.log.with("\"event\":\"start\"");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].find("\"level\":\"easy\""), std::string::npos);
    bot.playFor(2400);
    std::vector<std::string> levels;
    for (const std::string& line : bot.log.with("\"event\":\"start\"")) {
        // Fifteen characters are enough to tell the levels apart: "level":"easy" takes 14 and one
        // more follows, while "level":"medium" loses its closing quote.
        levels.push_back(line.substr(line.find("\"level\":"), 15));
    }
    ASSERT_GE(levels.size(), 6u);
    // Writing i + 3 < size avoids an unsigned subtraction. Together with the three inequalities
    // below it proves a cycle of three different levels.
    for (std::size_t i = 0; i + 3 < levels.size(); ++i) EXPECT_EQ(levels[i], levels[i + 3]);
    EXPECT_NE(levels[0], levels[1]);
    EXPECT_NE(levels[1], levels[2]);
    EXPECT_NE(levels[0], levels[2]);
    EXPECT_EQ(bot.autoplay->gamesStarted(), static_cast<std::int64_t>(levels.size()));
}

TEST(Autoplay, SteersWithinOneGAndSeesNoHiddenObject) {
    AutoplaySettings oneLevel;
    oneLevel.levels = {kHardLevel};
    BotSession bot(oneLevel);
    GameScreen& screen = bot.game().hardView();
    // On the hard level an uncaught banana needs 201 ticks of 10 ms for its first descent, so
    // after one second both objects are still in it.
    bot.playFor(1);
    ASSERT_EQ(bot.log.with("\"event\":\"start\"").size(), 1u);
    platform::TiltSource& hand = bot.autoplay->tilt();
    // The first descents are hidden: the bot has nothing to go for, whatever the game holds.
    ASSERT_TRUE(screen.banana()->isHidden());
    ASSERT_TRUE(screen.banana2()->isHidden());
    EXPECT_EQ(hand.currentTilt(bot.session->now()).x, 0);
    // Once it sees the fruit it leans towards it, never past 1 g.
    double largest = 0;
    bool leaned = false;
    // 24000 updates of 0.025 s make ten minutes of play, sampled at the game's accelerometer
    // interval.
    for (int update = 0; update < 40 * 600; ++update) {
        bot.playFor(0.025);
        const double x = hand.currentTilt(bot.session->now()).x;
        largest = std::max(largest, std::fabs(x));
        if (!screen.banana()->isHidden() && x != 0) leaned = true;
    }
    EXPECT_TRUE(leaned);
    EXPECT_LE(largest, 1.0);
}

TEST(Autoplay, DodgingTheBurrScoresMoreThanFollowingTheFruit) {
    auto meanScore = [](AutoplayStrategy strategy) {
        double total = 0;
        // Both strategies play the same ten seeds, so neither gains from a luckier draw.
        for (std::uint64_t seed = 1; seed <= 10; ++seed) {
            AutoplaySettings settings;
            settings.levels = {kEasyLevel};
            settings.strategy = strategy;
            settings.seed = seed;
            BotSession bot(settings, seed);
            while (bot.log.with("\"event\":\"end\"").empty()) bot.playFor(10);
            const std::vector<std::string> points = bot.log.with("\"object\":\"banana\",\"score\"");
            // A run without a banana catch adds nothing but still counts in the division by ten,
            // as a score of 0.
            if (!points.empty()) {
                const std::string& last = points.back();
                // The 8 skips "score": itself, and stod stops at the first character after the
                // number.
                total += std::stod(last.substr(last.find("\"score\":") + 8));
            }
        }
        return total / 10;
    };
    EXPECT_GT(meanScore(AutoplayStrategy::catchAndDodge),
              2 * meanScore(AutoplayStrategy::followFruit));
}

TEST(Autoplay, AnyInputOfThePersonTakesOver) {
    const std::function<void(platform::Session&)> inputs[] = {
        [](platform::Session& s) {
            s.tap({1, 1});
        },
        [](platform::Session& s) { s.moveFocus(platform::FocusMove::next); },
        [](platform::Session& s) { s.tilt().setKey(platform::TiltKey::d, true); },
        [](platform::Session& s) { s.tilt().setStick(0.5); },
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        // A fresh session per input, since the previous one has already been taken over.
        BotSession bot({});
        bot.playFor(2);
        ASSERT_TRUE(bot.session->status().botPlays);
        // Without this the front end would still hold the list from before the change.
        bot.session->presentIfChanged();
        EXPECT_TRUE(bot.frontEnd.shows("The bot plays")) << "the bot's sign while it plays";
        inputs[i](*bot.session);
        EXPECT_FALSE(bot.session->status().botPlays) << "input " << i;
        bot.session->presentIfChanged();
        EXPECT_FALSE(bot.frontEnd.shows("The bot plays")) << "input " << i << " left the sign";
        // The person's tilt steers, and nothing presses the buttons any more.
        EXPECT_NE(bot.session->tilt().steering(bot.session->now()), platform::Steering::bot);
        // The bot's own start is already in the log, so the search covers just the lines added
        // after the takeover.
        const std::size_t lines = bot.log.all.size();
        bot.playFor(600);
        for (std::size_t l = lines; l < bot.log.all.size(); ++l) {
            EXPECT_EQ(bot.log.all[l].find("\"event\":\"start\""), std::string::npos) << i;
        }
    }
}

TEST(Autoplay, ChoicesAreTheLevelsOrNothing) {
    std::string error;
    EXPECT_TRUE(makeAutoplay("", 1, error));
    EXPECT_TRUE(makeAutoplay("medium", 1, error));
    // The refused name carries a real line break, which the message must show as a backslash and
    // an n, keeping the error on one line.
    EXPECT_FALSE(makeAutoplay("fast\n", 1, error));
    EXPECT_EQ(error, "'fast\\n' is not a level: easy, medium or hard");
}

}  // namespace
}  // namespace pomelo
