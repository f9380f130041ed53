/*
 * Plays whole sessions, each built on loadMainInterface and a front end that just records
 * pictures, and checks what comes out: timer firings, presented pictures, log lines and status.
 * Time is an argument here: a test moves a session along with step() and resume(), so nothing
 * waits on a real clock. Scripts and direct input calls bring the session to a screen, and a step
 * afterwards plays what is due. SessionInternals reaches the run loop, the key window and the
 * event log where the session's own calls do not. The log lines, kept in order in a StringSink,
 * are how the script tests see what ran and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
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
    // Constant, because the tests give the time to step() and resume() themselves; session.now()
    // follows those values, reading 50 ms after step(milliseconds(50)).
    Nanoseconds now() const override { return 0; }
    void present(const DrawList& list) override {
        ++presented;
        // Kept so that a test can search the latest picture after presentIfChanged() has returned.
        last = list;
    }
    int presented = 0;
    DrawList last;
};

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : session(&loadMainInterface, frontEnd, settings()) {}

    // Static because the constructor calls it to build session, before that member exists. With no
    // argument the optional is empty and s.script keeps its default; an empty list passed in would
    // still get a runner.
    static SessionSettings settings(std::optional<std::vector<ScriptCommand>> script = {}) {
        SessionSettings s;
        s.seed = 3;
        if (script) s.script = scriptRunner(std::move(*script));
        return s;
    }

    // Every firing of a fresh 10 ms timer, as the session's clock reads it.
    std::vector<Nanoseconds>& countTicks() {
        // The returned weak_ptr can be dropped, since the loop itself keeps the timer going.
        // Scheduled at time 0, the timer first fires at 10 ms. The handler writes through this, so
        // the timer belongs to the fixture's own session.
        SessionInternals::runtime(session).runLoop().scheduleRepeating(
            kTick, [this] { ticks.push_back(session.now()); });
        return ticks;
    }

    // Must stay above session: members are built in declaration order and destroyed in reverse, so
    // the front end is ready when the session receives it and is still there when the session
    // ends.
    CountingFrontEnd frontEnd;
    Session session;
    std::vector<Nanoseconds> ticks;
};

TEST_F(SessionTest, ASlowFrameBringsEveryTickEachAtItsOwnDeadline) {
    countTicks();
    // One step across five deadlines. The clock has to be walked through them, because a single
    // jump to 50 ms would give one firing, or five that all read 50 ms.
    EXPECT_TRUE(session.step(milliseconds(50)));
    EXPECT_EQ(ticks, (std::vector<Nanoseconds>{milliseconds(10), milliseconds(20), milliseconds(30),
                                               milliseconds(40), milliseconds(50)}));
    EXPECT_EQ(session.now(), milliseconds(50));
}

TEST_F(SessionTest, ALongStopCatchesUpAtMostAQuarterSecondAndKeepsTheGrid) {
    countTicks();
    session.step(milliseconds(2003));
    // Catching up reaches back 250 ms from 2003, to 1753. The first grid point after that is 1760
    // and the last one due is 2000, which makes (2000 - 1760) / 10 + 1 = 25 firings.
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
    // The timer stays on its original grid: after 5005 it fires at 5010, not at 5015, which would
    // be one interval after the return. The 498 deadlines from 30 to 5000 are never replayed.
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
    // Looked up by the same name that a script's press command uses.
    const Button* play = window.findButton("secondClick");
    ASSERT_NE(play, nullptr);
    // Two units in from the frame's corner, so the point lies inside the button and not on its
    // edge.
    EXPECT_TRUE(session.tap({play->frame().origin.x + 2, play->frame().origin.y + 2}));
    EXPECT_TRUE(session.step(0));
    EXPECT_TRUE(session.presentIfChanged());
    // The first picture, the repaint and the menu; the second call, with nothing changed, must not
    // have reached the front end.
    EXPECT_EQ(frontEnd.presented, 3);
    EXPECT_FALSE(session.tap({-5, -5})) << "a tap on nothing presses nothing";
}

TEST(SessionControls, TheAboutScreenShowsTheFrontEndsControlsAndTheVersion) {
    CountingFrontEnd frontEnd;
    SessionSettings settings;
    settings.controls = "Squeeze the lemon to tilt.";
    Session session(&loadMainInterface, frontEnd, std::move(settings));
    Window& window = *SessionInternals::runtime(session).keyWindow();
    // Pressed directly on the button, with no tap and no step, so the next presentIfChanged() has
    // to pick up the new screen by itself.
    window.findButton("aboutClick")->press();
    session.presentIfChanged();
    std::vector<std::string> texts;
    for (const DrawCommand& c : frontEnd.last) {
        if (c.kind == DrawCommand::Kind::text) texts.push_back(c.name);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Squeeze the lemon to tilt."), texts.end());
    // rfind() with position 0 can match only at the start, so this asks for a prefix and leaves
    // the version number itself free to change.
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("Version ", 0) == 0; }),
              texts.end());
    for (const std::string& t : texts) {
        EXPECT_EQ(t.find("--"), std::string::npos) << "flags belong in --help: " << t;
    }
}

class StringSink final : public LineSink {
  public:
    // The view may not outlive the call, so emplace_back() builds a string that owns its
    // characters.
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

// A session playing `script`, seeded, its log kept as lines.
struct ScriptedSession {
    // Runs while session is being initialised and hands out the address of log, so log must
    // already be built and must outlive the session; the member order below sees to both.
    static SessionSettings settingsFor(const char* script, StringSink& log) {
        ParsedScript parsed = parseScript(script);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns one.
        EXPECT_FALSE(parsed.error);
        SessionSettings settings;
        settings.seed = 1;
        settings.script = scriptRunner(std::move(parsed.commands));
        settings.log = logTo(&log, &attachGameLog);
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
    // At 150 ms the second wait, due at 200, had 50 ms left. The suspension freezes that
    // remainder, so it ends at 5000 + 50; the third wait then runs its full 100 ms, to 5150.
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
    // Writes to the same log as the script, so the order of the lines shows which went first at 20
    // ms, where the second tick and the state command fall together.
    SessionInternals::runtime(session).runLoop().scheduleRepeating(
        kTick, [&] { SessionInternals::runtime(session).eventLog()->event("tick").write(); });
    session.step(milliseconds(20));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("{\"event\":\"tick\",\"time\":0.01,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"event\":\"tick\",\"time\":0.02,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("{\"event\":\"state\",\"time\":0.02,", 0), 0u) << lines[2];
    EXPECT_EQ(session.status().scriptError, nullptr);
    // With its last command played, the script has nothing left to wake up for.
    EXPECT_EQ(session.scriptDeadline(), std::nullopt);
}

// A script that arrives as a stream, in pieces of any size, each before the last piece's waits
// have run out, plays as the whole of it given at the start does: the same log, line for line.
TEST(SessionScript, AStreamInPiecesPlaysAsTheWholeScriptGivenAtTheStart) {
    std::string script = "press secondClick\npress easyClick\npress tapStart\n";
    const char* tilts[] = {"0.3", "-0.25", "0", "1", "-1", "0.05"};
    for (int i = 0; i < 400; ++i) {
        // The waits cycle through 0.01 to 0.07 s and add up to 15.97 s, so the script ends well
        // inside the 20 s played below. Every third round adds a state line, 134 in all.
        script += std::string("tilt ") + tilts[i % 6] + "\nwait 0.0" + std::to_string(1 + i % 7) +
                  "\n" + (i % 3 == 0 ? "state\n" : "");
    }
    const Nanoseconds end = milliseconds(20'000);
    ScriptedSession whole(script.c_str());
    for (Nanoseconds at = 0; at <= end; at += kTick) whole.session.step(at);

    ParsedScript parsed = parseScript(script);
    ASSERT_FALSE(parsed.error);
    const std::vector<ScriptCommand>& commands = parsed.commands;
    std::mt19937 random(41);
    CountingFrontEnd frontEnd;
    StringSink log;
    SessionSettings settings;
    // The same seed as settingsFor() uses; with another, the two games could differ for reasons
    // that have nothing to do with streaming.
    settings.seed = 1;
    settings.log = logTo(&log, &attachGameLog);
    Session streamed(&loadMainInterface, frontEnd, std::move(settings));
    std::size_t sent = 0;
    Nanoseconds waited = 0;  // the waits sent so far, end to end
    for (Nanoseconds at = 0; at <= end; at += kTick) {
        // Another piece whenever the waits sent would run out by this step.
        while (sent < commands.size() && waited <= at) {
            // Between 1 and 12 commands. If the piece leaves waited at or before this step's time,
            // the outer loop sends another, so the step never starts with the waits used up while
            // commands remain.
            const std::size_t piece = 1 + random() % 12;
            for (std::size_t n = 0; n < piece && sent < commands.size(); ++n, ++sent) {
                waited += commands[sent].duration;
                streamed.appendScript(commands[sent]);
            }
        }
        streamed.step(at);
    }
    ASSERT_EQ(sent, commands.size());
    // Keeps the comparison below from passing on two empty or nearly empty logs.
    EXPECT_GT(log.lines.size(), 100u);
    EXPECT_EQ(log.lines, whole.log.lines);
}

}  // namespace
}  // namespace pomelo::platform

namespace pomelo::platform {
namespace {

// Opens the difficulty menu, picks the easy game and presses its Start. Without the last press the
// game screen is up but nothing is being played.
constexpr const char* kStartAGame = "press secondClick\npress easyClick\npress tapStart\n";

bool showsPauseSign(const DrawList& picture) {
    return std::any_of(picture.begin(), picture.end(), [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::text && c.name == "Paused";
    });
}

// Pausing stops a game being played, behind the sign; a menu has nothing to stop.
TEST(SessionPause, OnlyAGameBeingPlayedPauses) {
    struct Case {
        const char* what;
        const char* script;
        std::function<void(Session&)> act;
        bool paused;
    };
    const Case cases[] = {
        {"asked on the title", "", [](Session& s) { s.pause(); }, false},
        {"P on the title", "", [](Session& s) { s.keyDown(Key::p); }, false},
        {"Escape on the title (no way back)", "", [](Session& s) { s.keyDown(Key::escape); },
         false},
        {"asked on a game screen before Start", "press secondClick\npress easyClick\n",
         [](Session& s) { s.pause(); }, false},
        {"asked in a game", kStartAGame, [](Session& s) { s.pause(); }, true},
        {"P in a game", kStartAGame, [](Session& s) { s.keyDown(Key::p); }, true},
        {"Escape in a game", kStartAGame, [](Session& s) { s.keyDown(Key::escape); }, true},
        {"the pad's Start in a game", kStartAGame,
         [](Session& s) { s.padButtonDown(PadButton::start); }, true},
        {"back from the background in a game", kStartAGame,
         [](Session& s) {
             s.suspend();
             s.resume(milliseconds(2000));
         },
         true},
        {"back from the background on a menu", "press secondClick\n",
         [](Session& s) {
             s.suspend();
             s.resume(milliseconds(2000));
         },
         false},
    };
    for (const Case& c : cases) {
        ScriptedSession scripted(c.script);
        Session& session = scripted.session;
        // Plays the script's presses first, so that act() meets the screen the case names.
        session.step(milliseconds(500));
        c.act(session);
        EXPECT_EQ(session.status().paused, c.paused) << c.what;
        // A pause is also a suspension. In the background cases resume() therefore ends the
        // suspension on a menu, but in a game leaves the session suspended until some input plays
        // on.
        EXPECT_EQ(session.status().suspended, c.paused) << c.what;
        session.presentIfChanged();
        EXPECT_EQ(showsPauseSign(scripted.frontEnd.last), c.paused) << c.what;
    }
}

// In the last case the second press of the same name closes the about screen again, so the title
// is back on top.
TEST(SessionStatusScreen, NamesTheScreenOnTopAsPressesOpenAndCloseThem) {
    const struct {
        const char* script;
        std::string_view screen;
    } cases[] = {
        {"", "PomeloViewController"},
        {"press secondClick\n", "SecondView"},
        {"press secondClick\npress hardClick\n", "HardView"},
        {"press aboutClick\npress aboutClick\n", "PomeloViewController"},
    };
    for (const auto& c : cases) {
        ScriptedSession scripted(c.script);
        scripted.session.step(milliseconds(500));
        EXPECT_EQ(scripted.session.status().screen, c.screen) << c.script;
    }
}

// Whatever plays on from a pause does only that: the tap's release presses nothing under it.
TEST(SessionPause, AnyInputPlaysOnAndDoesNothingElse) {
    const std::function<void(Session&)> inputs[] = {
        [](Session& s) {
            s.pointerDown(kMousePointer, {160, 240});
            s.pointerUp(kMousePointer, {160, 240});
        },
        [](Session& s) {
            s.tap({160, 240});
        },
        [](Session& s) { s.keyDown(Key::enter); },
        [](Session& s) { s.keyDown(Key::other); },
        [](Session& s) { s.keyDown(Key::escape); },
        [](Session& s) { s.padButtonDown(PadButton::b); },
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        ScriptedSession scripted(kStartAGame);
        Session& session = scripted.session;
        session.step(milliseconds(500));
        ASSERT_TRUE(session.pause());
        // Counted after pause(), so that a line written by pausing itself would not be blamed on
        // the input.
        const std::size_t lines = scripted.log.lines.size();
        inputs[i](session);
        EXPECT_FALSE(session.status().paused) << "input " << i;
        EXPECT_FALSE(session.status().suspended) << "input " << i;
        session.step(milliseconds(520));
        EXPECT_EQ(scripted.log.lines.size(), lines) << "input " << i << " did more than play on";
        // Escape and the others must not leave the game either; Escape, which pauses a running
        // game, here just ends the pause.
        EXPECT_TRUE(session.status().playing) << "input " << i;
    }
}

TEST(SessionKeys, EnterWithNoRingPressesStartAndLeftMovesTheFocusOnlyOffAGame) {
    ScriptedSession scripted("press secondClick\npress easyClick\n");
    Session& session = scripted.session;
    session.step(milliseconds(500));
    EXPECT_FALSE(session.status().playing);
    session.keyDown(Key::enter);
    // The step comes before the check so that whatever Enter set off has been played.
    session.step(milliseconds(510));
    EXPECT_TRUE(session.status().playing) << "Enter pressed Start";
    const Session::KeyOutcome steer = session.keyDown(Key::left);
    EXPECT_TRUE(steer.handled);
    EXPECT_EQ(session.tilt().steering(session.now()), Steering::held) << "Left tilts in a game";
    session.keyUp(Key::left);
    // Full screen and quitting are the front end's to carry out; keyDown() only names the command
    // in its outcome.
    EXPECT_EQ(session.keyDown(Key::f11).forFrontEnd, KeyCommand::toggleFullscreen);
    EXPECT_EQ(session.keyDown(Key::q, {false, true, false}).forFrontEnd, KeyCommand::quit);
    // Not handled while the game runs, though the same key ends a pause.
    EXPECT_FALSE(session.keyDown(Key::other).handled);
}

}  // namespace
}  // namespace pomelo::platform
