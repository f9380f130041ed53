#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/MainInterface.h"
#include "platform/Window.h"
#include "platform/launch/Session.h"
#include "tests/SessionInternals.h"

namespace pomelo::platform {
namespace {

constexpr Nanoseconds kTick = milliseconds(10);

// A front end that only counts what it is asked to present.
class CountingFrontEnd final : public FrontEnd {
  public:
    Nanoseconds now() const override { return 0; }
    void present(const DrawList& list) override {
        ++presented;
        last = list;
    }
    int presented = 0;
    DrawList last;
};

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : session(&loadMainInterface, frontEnd, settings()) {}

    static SessionSettings settings(std::optional<std::vector<ScriptCommand>> script = {}) {
        SessionSettings s;
        s.seed = 3;
        s.script = std::move(script);
        return s;
    }

    // Every firing of a fresh 10 ms timer, as the session's clock reads it.
    std::vector<Nanoseconds>& countTicks() {
        SessionInternals::runtime(session).runLoop().scheduleRepeating(
            kTick, [this] { ticks.push_back(session.now()); });
        return ticks;
    }

    CountingFrontEnd frontEnd;
    Session session;
    std::vector<Nanoseconds> ticks;
};

TEST_F(SessionTest, ASlowFrameBringsEveryTickEachAtItsOwnDeadline) {
    countTicks();
    EXPECT_TRUE(session.step(milliseconds(50)));
    EXPECT_EQ(ticks, (std::vector<Nanoseconds>{milliseconds(10), milliseconds(20), milliseconds(30),
                                               milliseconds(40), milliseconds(50)}));
    EXPECT_EQ(session.now(), milliseconds(50));
}

TEST_F(SessionTest, ALongStopCatchesUpAtMostAQuarterSecondAndKeepsTheGrid) {
    countTicks();
    session.step(milliseconds(2003));
    ASSERT_EQ(ticks.size(), 25u);
    EXPECT_EQ(ticks.front(), milliseconds(1760));
    EXPECT_EQ(ticks.back(), milliseconds(2000));
    EXPECT_EQ(session.nextDeadline(), milliseconds(2010));
}

TEST_F(SessionTest, ResumingDropsWhatFellDueInTheBackground) {
    countTicks();
    session.step(milliseconds(20));
    session.suspend();
    EXPECT_FALSE(session.step(milliseconds(1000)));
    EXPECT_EQ(session.nextDeadline(), std::nullopt);
    session.resume(milliseconds(5005));
    session.step(milliseconds(5030));
    EXPECT_EQ(ticks,
              (std::vector<Nanoseconds>{milliseconds(10), milliseconds(20), milliseconds(5010),
                                        milliseconds(5020), milliseconds(5030)}));
}

TEST_F(SessionTest, PresentsOnlyAChangedPictureOrWhenAskedToRepaint) {
    EXPECT_TRUE(session.presentIfChanged()) << "the first picture is always presented";
    EXPECT_FALSE(session.presentIfChanged());
    session.repaint();
    EXPECT_TRUE(session.presentIfChanged());
    // The title screen's "Play" button opens the difficulty menu: a new picture.
    Window& window = *SessionInternals::runtime(session).keyWindow();
    const Button* play = window.findButton("secondClick");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(session.tap({play->frame().origin.x + 2, play->frame().origin.y + 2}));
    EXPECT_TRUE(session.step(0));
    EXPECT_TRUE(session.presentIfChanged());
    EXPECT_EQ(frontEnd.presented, 3);
    EXPECT_FALSE(session.tap({-5, -5})) << "a tap on nothing presses nothing";
}

TEST(SessionControls, TheAboutScreenShowsTheFrontEndsControlsAndTheVersion) {
    CountingFrontEnd frontEnd;
    SessionSettings settings;
    settings.controls = "Squeeze the lemon to tilt.";
    Session session(&loadMainInterface, frontEnd, std::move(settings));
    Window& window = *SessionInternals::runtime(session).keyWindow();
    window.findButton("aboutClick")->press();
    session.presentIfChanged();
    std::vector<std::string> texts;
    for (const DrawCommand& c : frontEnd.last) {
        if (c.kind == DrawCommand::Kind::text) texts.push_back(c.name);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Squeeze the lemon to tilt."), texts.end());
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("Version ", 0) == 0; }),
              texts.end());
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find("--"), std::string::npos) << "flags belong in --help: " << t;
    }
}

class StringSink final : public LineSink {
  public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// A session playing `script`, seeded, its log kept as lines.
struct ScriptedSession {
    static SessionSettings settingsFor(const char* script, StringSink& log) {
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error);
        SessionSettings settings;
        settings.seed = 1;
        settings.script = std::move(parsed.commands);
        settings.log = &log;
        return settings;
    }
    explicit ScriptedSession(const char* script)
        : session(&loadMainInterface, frontEnd, settingsFor(script, log)) {}

    CountingFrontEnd frontEnd;
    StringSink log;
    Session session;
};

TEST(SessionScript, ASuspendedScriptKeepsItsSpacingInsteadOfCatchingUp) {
    ScriptedSession scripted("wait 0.1\nstate\nwait 0.1\nstate\nwait 0.1\nstate\n");
    Session& session = scripted.session;
    const std::vector<std::string>& lines = scripted.log.lines;
    session.step(milliseconds(150));
    ASSERT_EQ(lines.size(), 1u);
    session.suspend();
    session.step(milliseconds(3000));
    session.resume(milliseconds(5000));
    session.step(milliseconds(5000));
    EXPECT_EQ(lines.size(), 1u) << "the second state came in a burst on return";
    EXPECT_EQ(session.scriptDeadline(), milliseconds(5050));
    session.step(milliseconds(5049));
    EXPECT_EQ(lines.size(), 1u);
    session.step(milliseconds(5050));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("{\"event\":\"state\",\"time\":5.05,", 0), 0u) << lines[1];
    EXPECT_EQ(session.scriptDeadline(), milliseconds(5150)) << "the next wait is as long as ever";
    session.step(milliseconds(5150));
    EXPECT_EQ(lines.size(), 3u);
}

TEST(SessionScript, TimersDueWithAScriptCommandFireFirst) {
    ScriptedSession scripted("wait 0.02\nstate\n");
    Session& session = scripted.session;
    const std::vector<std::string>& lines = scripted.log.lines;
    SessionInternals::runtime(session).runLoop().scheduleRepeating(
        kTick, [&] { SessionInternals::runtime(session).eventLog()->event("tick").write(); });
    session.step(milliseconds(20));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("{\"event\":\"tick\",\"time\":0.01,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"event\":\"tick\",\"time\":0.02,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("{\"event\":\"state\",\"time\":0.02,", 0), 0u) << lines[2];
    EXPECT_EQ(session.status().scriptError, nullptr);
    EXPECT_EQ(session.scriptDeadline(), std::nullopt);
}

}  // namespace
}  // namespace pomelo::platform
