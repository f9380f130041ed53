/*
 * Plays games through a session on a made-up clock, takes the replay text each one recorded, and
 * asks that playing this text back writes the same log. A Desk drives the recorded run; its text
 * then goes through the parser into a new session, stepped either headless or frame by frame, and
 * the two logs are compared. Edited, cut and malformed texts show where playback stops and what it
 * reports. The last tests write single replay lines and read them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Classes/MainInterface.h"
#include "platform/EventLog.h"
#include "platform/headless/HeadlessReplay.h"
#include "platform/launch/ReplayReader.h"
#include "platform/launch/Session.h"

namespace pomelo::platform {
namespace {

// Used both to record and to parse, since a replay made by another program version is refused. The
// malformed texts further down spell both out, so a change here has to be made there too.
constexpr const char* kProgram = "pomelo";
constexpr const char* kVersion = "1.0.0";

// Keeps its own copy of each line, so the log can be compared after the session that wrote it is
// gone.
class Lines final : public LineSink {
  public:
    void writeLine(std::string_view line) override { all.emplace_back(line); }
    std::vector<std::string> all;
};

// A session driven as the desktop window drives one: a frame about every 1/60 s (never quite
// the same), input arriving between frames, a clock that can stall, the quarter-second rule.
class Desk final : public FrontEnd {
  public:
    explicit Desk(SessionSettings settings) : session(&loadMainInterface, *this, with(settings)) {}

    Nanoseconds now() const override { return now_; }
    void present(const DrawList&) override {}

    // Steps the session until the clock reaches the end, with frames of 16 ms to just under 18 ms.
    // The jitter is a fixed sequence, so each new Desk has the same frame times: the first adds
    // 1,527,590 ns to 16 ms. The last frame may run past the end, and a positive length gives at
    // least one frame.
    void frames(double seconds) {
        const Nanoseconds end = now_ + nanosecondsFromSeconds(seconds);
        while (now_ < end) {
            jitter_ = (jitter_ * 1103515245 + 12345) % 2'000'000;
            now_ += 16'000'000 + jitter_;
            session.step(now_);
        }
    }
    // Input comes a moment after the frame before it.
    Session& later() {
        // Moves the clock 0.7 ms without stepping the session, far less than a frame, so the input
        // gets a time of its own that belongs to no frame.
        now_ += 700'000;
        return session;
    }
    // A button that is not shown fails the test but does not stop it: the caller goes on with a
    // default point.
    Point centreOf(std::string_view action) {
        const std::optional<Point> centre = session.shownButtonCentre(action);
        EXPECT_TRUE(centre) << "no shown " << action;
        return centre.value_or(Point{});
    }
    // Finds the point once, before the press, so that the release lands in the same place even if
    // the button has moved or gone by then. The frames after it let the session act on the click
    // before the next input.
    void click(std::string_view action) {
        const Point p = centreOf(action);
        later().pointerDown(kMousePointer, p);
        frames(0.08);
        later().pointerUp(kMousePointer, p);
        frames(0.4);
    }
    // The order matters, as each click needs its button to be shown already when centreOf looks
    // for it.
    void startEasyGame() {
        frames(0.5);
        click("secondClick");
        click("easyClick");
        click("tapStart");
    }
    // The process stopped for a while, then the next frame.
    void stall(double seconds) {
        // One jump and a single step, unlike frames, which would cover the same time in many small
        // ones.
        now_ += nanosecondsFromSeconds(seconds);
        session.step(now_);
    }

    // Must stay ahead of the session: the session's settings point to this log, so it has to be
    // built before the session and destroyed after it.
    Lines log;
    Session session;

  private:
    // Runs while the session member is being built. It adds the log to the constructor's own
    // settings and moves them out, which leaves that parameter spent.
    SessionSettings with(SessionSettings& settings) {
        settings.log = logTo(&log, &attachGameLog);
        return std::move(settings);
    }

    Nanoseconds now_ = 0;
    std::int64_t jitter_ = 1;
};

struct Played {
    std::vector<std::string> log;
    std::string replay;
};

// The seed is the same whether or not the game is recorded, so two runs with the same inputs can
// be compared.
SessionSettings settingsFor(bool recorded, std::uint64_t seed = 11) {
    SessionSettings settings;
    settings.seed = seed;
    if (recorded) settings.replay = replayToRecord({nullptr, kProgram, kVersion, "test"});
    return settings;
}

// The inputs must drive all the time the game is to have, because nothing else moves the Desk's
// clock. The log and the replay text are copied out before the Desk goes.
Played play(const std::function<void(Desk&)>& inputs, SessionSettings settings) {
    Desk desk(std::move(settings));
    inputs(desk);
    return {desk.log.all, desk.session.replayText()};
}

Played play(const std::function<void(Desk&)>& inputs, bool recorded = true) {
    return play(inputs, settingsFor(recorded));
}

// An ASSERT needs a function that returns nothing, so this is an EXPECT. The message is made only
// when the check fails, which is just when there is an error to describe.
ParsedReplay parsed(const std::string& text) {
    ParsedReplay replay = parseReplay(text, kProgram, kVersion);
    EXPECT_FALSE(replay.error) << replay.error->describe();
    return replay;
}

struct Replayed {
    std::vector<std::string> log;
    std::optional<ScriptError> error;
};

// As `pomelo --headless --replay` plays it.
Replayed replayHeadless(const std::string& text) {
    Lines log;
    // The session refers to the log and the front end, so both are declared before it and outlive
    // it.
    headless::SimulatedFrontEnd frontEnd;
    SessionSettings settings;
    settings.log = logTo(&log, &attachGameLog);
    settings.longestStep = 0;
    settings.replay = replayToPlay(parsed(text));
    Session session(&loadMainInterface, frontEnd, std::move(settings));
    headless::stepThroughReplay(session, frontEnd);
    const ScriptError* error = session.status().replayError;
    // The error is copied, so the result holds no pointer once the session is gone.
    return {log.all, error ? std::optional(*error) : std::nullopt};
}

// As `pomelo --replay` shows it, frame by frame in real time, until it ends.
Replayed replayInRealTime(const std::string& text, double seconds) {
    SessionSettings settings;
    settings.replay = replayToPlay(parsed(text));
    Desk desk(std::move(settings));
    // Each call to frames moves the clock by at least 1/60 s, so the replay gets no less than the
    // given seconds. The limit makes a replay that never ends fail the check below instead of
    // hanging the test.
    for (int frame = 0; frame < seconds * 60 && desk.session.status().replaying; ++frame) {
        desk.frames(1.0 / 60);
    }
    EXPECT_FALSE(desk.session.status().replaying) << "still playing after " << seconds << " s";
    const ScriptError* error = desk.session.status().replayError;
    return {desk.log.all, error ? std::optional(*error) : std::nullopt};
}

// One scripted game: the name goes into failure messages, and the inputs run on a new Desk each
// time.
struct Game {
    const char* name;
    std::function<void(Desk&)> inputs;
    // Pieces of text looked for anywhere in the replay, not whole lines. Most begin with a space
    // because a time stands before the word; tilt lines have no time, so theirs begin with the x.
    std::vector<std::string> recordedLines;  // what its replay must hold, among the rest
};

const std::vector<Game>& games() {
    static const std::vector<Game> all = {
        {"clicks, a drag off a button, held keys",
         [](Desk& d) {
             // The pointer goes down on the button and comes up 120 lower. startEasyGame then
             // looks for that same button, so the rest of the game depends on the drag not having
             // taken the session to another screen.
             d.frames(0.5);
             const Point play = d.centreOf("secondClick");
             d.later().pointerDown(kMousePointer, play);
             d.frames(0.1);
             d.later().pointerMoved(kMousePointer, {play.x, play.y + 120});
             d.frames(0.1);
             d.later().pointerUp(kMousePointer, {play.x, play.y + 120});
             d.frames(0.5);
             d.startEasyGame();
             d.frames(1);
             // The replay must hold the key presses and also the tilts of 0.5 and -0.5, so
             // playback is given both the input and the steering values.
             d.later().keyDown(Key::left);
             d.frames(0.7);
             d.later().keyUp(Key::left);
             d.frames(0.3);
             d.later().keyDown(Key::d);
             d.frames(1.4);
             d.later().keyUp(Key::d);
             d.frames(6);
         },
         {" down ", " move ", " up ", " key left", " key d", "x 0.5 ", "x -0.5 "}},
        {"a pause, and a click that plays on",
         [](Desk& d) {
             d.startEasyGame();
             d.frames(1.2);
             d.later().pause();
             d.frames(3);
             // The clock ran on for three seconds of pause before this click. The replay must hold
             // a playon line for it, which the parser accepts only behind the input that played
             // on.
             d.later().pointerDown(kMousePointer, {160, 100});
             d.frames(0.1);
             d.later().pointerUp(kMousePointer, {160, 100});
             d.frames(3);
         },
         {" pause", " playon "}},
        {"a stall of two seconds",
         [](Desk& d) {
             d.startEasyGame();
             d.frames(1);
             // Two seconds in one step is far over the quarter-second rule, so the recording must
             // mark the jump as a gap for playback to make the same one.
             d.stall(2);
             d.frames(2);
         },
         {" gap "}},
        {"the background, and a key that plays on",
         [](Desk& d) {
             d.startEasyGame();
             d.frames(1);
             d.later().suspend();
             d.frames(2);
             // later() runs before its argument is worked out, so now() already includes the 0.7
             // ms and the resume carries the time of this input.
             d.later().resume(d.now());
             d.frames(0.5);
             // Coming back from the background is not enough to play on: the expected playon line
             // belongs to this key.
             d.later().keyDown(Key::enter);
             d.frames(2);
         },
         {" suspend", " resume ", " key enter", " playon "}},
        {"keys and gamepad buttons only",
         [](Desk& d) {
             d.frames(0.5);
             // The whole game is run from keys and gamepad buttons, with no pointer at all. Only
             // presses are sent, never a release.
             for (const Key key : {Key::tab, Key::tab, Key::enter}) {
                 d.later().keyDown(key);
                 d.frames(0.6);
             }
             d.later().keyDown(Key::escape);
             d.frames(0.6);
             d.later().keyDown(Key::tab, {.shift = true});
             d.frames(0.6);
             for (const PadButton button : {PadButton::down, PadButton::a, PadButton::a}) {
                 d.later().padButtonDown(button);
                 d.frames(0.6);
             }
             d.later().keyDown(Key::p);
             d.frames(1);
             d.later().padButtonDown(PadButton::start);
             d.frames(2);
         },
         {" key tab +shift", " pad a", " key p", " pad start"}},
        {"a phone's sensor, a stick and a gamepad's sensor",
         [](Desk& d) {
             d.startEasyGame();
             // The readings are sines with long decimals, not round values, so a replay that
             // rounded them on the way to text could steer the game differently. Each lasts two
             // frames, as one is under 0.03 s and two are over it.
             for (int i = 0; i < 90; ++i) {
                 d.session.tilt().setDeviceMotion(
                     {0.3 * std::sin(i * 0.37) + 0.0123456789, -0.7, -0.6, d.now()});
                 d.frames(0.03);
             }
             d.session.tilt().setStick(-0.8);
             d.frames(0.6);
             d.session.tilt().setStick(0);
             d.session.tilt().setPadMotion(0.41);
             d.frames(1);
         },
         {"x 0.3"}},
        {"fingers on the halves of the screen",
         [](Desk& d) {
             d.startEasyGame();
             // The two touches overlap: 8 goes down while 7 is still held, and 7 lifts first. The
             // second then ends by being cancelled, which has a replay line of its own.
             d.later().pointerDown(7, {40, 300});
             d.frames(0.5);
             d.later().pointerDown(8, {300, 300});
             d.frames(0.3);
             d.later().pointerUp(7, {40, 300});
             d.frames(0.5);
             d.later().pointerCancelled(8);
             d.frames(2);
         },
         {" down 7 40 300", " cancel 8"}},
    };
    return all;
}

TEST(Replay, AGameReplaysHeadlessToTheLogItWroteByteForByte) {
    for (const Game& game : games()) {
        const Played played = play(game.inputs);
        // Two empty logs would be equal, so the log must first be shown to hold something.
        ASSERT_GT(played.log.size(), 3u) << game.name;
        for (const std::string& line : game.recordedLines) {
            EXPECT_NE(played.replay.find(line), std::string::npos)
                << game.name << ": no '" << line << "' in\n"
                << played.replay.substr(0, 3000);
        }
        const Replayed replayed = replayHeadless(played.replay);
        EXPECT_FALSE(replayed.error) << game.name << ": " << replayed.error->describe();
        EXPECT_EQ(replayed.log, played.log) << game.name;
    }
}

TEST(Replay, RecordingChangesNothingTheGameDoes) {
    for (const Game& game : games()) {
        EXPECT_EQ(play(game.inputs, true).log, play(game.inputs, false).log) << game.name;
    }
    // Plays a bot's game with the same seeds each time, so that recording is the only difference
    // between two calls.
    const auto bot = [](bool recorded) {
        SessionSettings settings = settingsFor(recorded);
        std::string error;
        settings.bot = makeAutoplay("", 11, error);
        return play([](Desk& d) { d.frames(40); }, std::move(settings));
    };
    const Played recorded = bot(true);
    EXPECT_EQ(recorded.log, bot(false).log);
    EXPECT_NE(recorded.replay.find(" press tapStart"), std::string::npos) << "the bot's presses";
    // No bot is set for the playback, so the presses and the steering have to come from the replay
    // text alone.
    EXPECT_EQ(replayHeadless(recorded.replay).log, recorded.log);
}

TEST(Replay, InRealTimeAReplayWritesTheSameLogAsHeadless) {
    for (const Game& game : games()) {
        const Played played = play(game.inputs);
        // The longest of the games lasts about 13 s, so 30 s leaves ample room for each to end.
        const Replayed shown = replayInRealTime(played.replay, 30);
        EXPECT_FALSE(shown.error) << game.name << ": " << shown.error->describe();
        EXPECT_EQ(shown.log, played.log) << game.name;
    }
}

TEST(Replay, TheBotsOwnRandomNumbersFollowTheSeed) {
    const auto botLog = [](std::uint64_t seed) {
        // The game's own seed stays at 11 and only the bot's changes, so a difference between logs
        // comes from the bot.
        SessionSettings settings = settingsFor(false, 11);
        std::string error;
        settings.bot = makeAutoplay("easy", seed, error);
        return play([](Desk& d) { d.frames(90); }, std::move(settings)).log;
    };
    EXPECT_EQ(botLog(3), botLog(3));
    EXPECT_NE(botLog(3), botLog(4)) << "the game's seed alike, the bot's reactions differ";
}

// A recorded bot's game, for edits that send it another way.
const Played& botGame() {
    // Played once, on first use, and then shared by the tests that edit, cut or interrupt it. The
    // reference stays good for the rest of the run, so callers may keep references to the text and
    // the log.
    static const Played game = [] {
        SessionSettings settings = settingsFor(true);
        std::string error;
        settings.bot = makeAutoplay("easy", 11, error);
        return play([](Desk& d) { d.frames(60); }, std::move(settings));
    }();
    return game;
}

// Gives the number, from 1, of the first line that begins with the prefix, or 0 if there is none,
// which callers check for. In "a\nb\n" the prefix "b" fails at position 0, the search moves to
// position 2, and the answer is 2. Each line, the last one too, must end in a newline.
int lineNumberOf(const std::string& text, const std::string& prefix) {
    int number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, prefix.size(), prefix) == 0) return number;
        at = end + 1;
    }
    return 0;
}

std::string replaced(std::string text, int lineNumber, const std::string& with) {
    std::size_t at = 0;
    for (int n = 1; n < lineNumber; ++n) at = text.find('\n', at) + 1;
    return text.replace(at, text.find('\n', at) - at, with);
}

// The first digest line at or after `seconds`, and its time.
std::pair<int, std::string> digestFrom(const std::string& text, int seconds) {
    int number = 1;
    for (std::size_t at = 0; at < text.size(); ++number) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        const std::size_t space = line.find(' ');
        // The word is looked for first because std::stoll throws on text that does not begin with
        // a number, and the header and the tilt lines begin with none.
        if (line.find(" digest ") != std::string::npos &&
            std::stoll(line.substr(0, space)) >= seconds * kNanosecondsPerSecond) {
            // The time is returned as text so that a test can put it back into a replaced line
            // unchanged.
            return {number, line.substr(0, space)};
        }
        at = end + 1;
    }
    return {0, ""};
}

TEST(Replay, AGameThatGoesAnotherWayStopsAtTheFirstDigestThatDiffers) {
    const std::string& text = botGame().replay;
    const int firstSteer = lineNumberOf(text, "x 1");
    // A prefix counts only from the start of a line, so this finds the press at exactly 0.25 s and
    // not one at 1250000000.
    const int secondPress = lineNumberOf(text, "250000000 press");
    const auto [digest, digestTime] = digestFrom(text, 5);
    ASSERT_GT(firstSteer, 0);
    ASSERT_GT(secondPress, 0);
    ASSERT_GT(digest, 0);
    // The first two edits change what happens in the game, so a later digest no longer fits. The
    // third leaves the game alone and falsifies the digest itself; as it is the first one from 5 s
    // on, the stretch reported must begin at the digest before it, at four seconds and something.
    const struct {
        const char* what;
        int line;
        std::string with;
        const char* says;
    } edits[] = {
        {"a tilt the other way", firstSteer, "x -1 40", "went another way between"},
        {"a press of another button", secondPress, "250000000 press hardClick",
         "went another way between"},
        {"a digest's hash", digest, digestTime + " digest 3 0123456789abcdef 0123456789abcdef",
         "went another way between 4."},
    };
    for (const auto& edit : edits) {
        const Replayed replayed = replayHeadless(replaced(text, edit.line, edit.with));
        ASSERT_TRUE(replayed.error) << edit.what;
        // A change cannot be noticed before the line that holds it, but the next digest may come
        // well after that line.
        EXPECT_GE(replayed.error->line, edit.line) << edit.what;
        EXPECT_NE(replayed.error->message.find(edit.says), std::string::npos)
            << edit.what << ": " << replayed.error->describe();
        EXPECT_LT(replayed.log.size(), botGame().log.size()) << edit.what << ": it stopped";
    }
}

TEST(Replay, ACutReplayPlaysUpToItsLastWholeLineWithATime) {
    const std::string& text = botGame().replay;
    const auto [digest, digestTime] = digestFrom(text, 30);
    std::size_t at = 0;
    for (int n = 1; n <= digest; ++n) at = text.find('\n', at) + 1;
    // Cut in the middle of the line after the digest at 30 s.
    const std::string cut = text.substr(0, at + 3);
    const ParsedReplay replay = parsed(cut);
    ASSERT_TRUE(replay.cut);
    // The broken piece at the end is dropped, so the digest before it is the last whole line with
    // a time, and both the line and the time reported are its own.
    EXPECT_EQ(replay.cut->line, digest);
    EXPECT_EQ(replay.cut->at, std::stoll(digestTime));
    EXPECT_EQ(cutShortText("game.replay", *replay.cut),
              "replay 'game.replay' is cut short after line " + std::to_string(digest) +
                  ": it plays to " + EventLog::seconds(replay.cut->at) + " s");
    const Replayed replayed = replayHeadless(cut);
    EXPECT_FALSE(replayed.error);
    // Its log is the recorded log as far as 30 s.
    const std::vector<std::string>& all = botGame().log;
    // Needed before std::equal, which is given no end for the second log and would read past it if
    // the first were longer.
    ASSERT_LE(replayed.log.size(), all.size());
    EXPECT_TRUE(std::equal(replayed.log.begin(), replayed.log.end(), all.begin()));
    // An empty log would also pass as the beginning of the recorded one, so a fair share of the
    // lines must be there.
    EXPECT_GT(replayed.log.size(), all.size() / 3) << "it played to 30 s of 60";
    // A replay that has every line, but no end line, is cut short as well.
    EXPECT_TRUE(parsed(text.substr(0, at)).cut);
    EXPECT_FALSE(parsed(text).cut);
}

TEST(Replay, APersonTakesOverFromAReplayAtAnyInput) {
    // One input of each sort: a key, a touch, a stick, a pause and a move to the background. Each
    // runs on a session of its own, so none hides the effect of another.
    const std::function<void(Desk&)> inputs[] = {
        [](Desk& d) { d.later().keyDown(Key::d); },
        [](Desk& d) {
            d.later().pointerDown(3, {160, 100});
        },
        [](Desk& d) { d.session.tilt().setStick(0.6); },
        [](Desk& d) { d.later().pause(); },
        [](Desk& d) { d.later().suspend(); },
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SessionSettings settings;
        settings.replay = replayToPlay(parsed(botGame().replay));
        Desk desk(std::move(settings));
        desk.frames(4);
        // The recorded game lasts 60 s, so after 4 s the replay must still be playing; otherwise
        // the check after the input would prove nothing.
        ASSERT_TRUE(desk.session.status().replaying);
        inputs[i](desk);
        EXPECT_FALSE(desk.session.status().replaying) << "input " << i;
        // Taking over is a normal end of playback and must not be reported as a replay that went
        // another way.
        EXPECT_FALSE(desk.session.status().replayError) << "input " << i;
        // Nothing presses the buttons any more: the replay's game ends, no other starts.
        const std::size_t before = desk.log.all.size();
        // Called for each input, although only the last one suspended the session, so that all
        // five cases go through the same steps before the long run.
        desk.later().resume(desk.now());
        // Twice the length of the recorded game, enough for a leftover press from the replay to
        // show itself. Only lines written after the takeover are searched.
        desk.frames(120);
        for (std::size_t l = before; l < desk.log.all.size(); ++l) {
            EXPECT_EQ(desk.log.all[l].find("\"event\":\"start\""), std::string::npos) << i;
        }
    }
}

TEST(ReplayReader, ABadReplayIsOneErrorNamingItsLineAndNothingOfItRuns) {
    const std::string head = "pomelo-replay 1 pomelo 1.0.0 seed 4\n";
    // Each text pairs with the line to be named and part of the message. The literal with ELF is
    // split because E is a hexadecimal digit and would otherwise be read as part of the \x7f
    // escape.
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"", 1, "not a replay: the file is empty"},
        {"\x7f"
         "ELF\x02\x01\x01\0\0\0\n\x03\0>\0",
         1, "not a replay"},
        {"press secondClick\nwait 1\n", 1, "not a replay"},
        {"pomelo-replay 2 pomelo 1.0.0 seed 4\n", 1, "replay format '2'"},
        {"pomelo-replay 1 pomelo 1.0.0\n", 1, "PROGRAM VERSION seed N"},
        {"pomelo-replay 1 pomelo 0.9.0 seed 4\n0 end 0 cbf29ce484222325 cbf29ce484222325\n", 1,
         "recorded by 'pomelo 0.9.0', and this is pomelo 1.0.0"},
        {head + "100 jump\n", 2, "unknown input 'jump'"},
        {head + "soon press tapStart\n", 2, "'soon' is neither a time"},
        {head + "-5 state\n", 2, "is neither a time"},
        {head + "100 down -1 160\n", 2, "down takes a pointer and a point"},
        {head + "100 down -1 160 abc\n", 2, "down takes a pointer and a point"},
        {head + "100 key jump\n", 2, "key takes a key and its modifiers"},
        {head + "100 key tab +shift +shift\n", 2, "key takes"},
        {head + "100 focus sideways\n", 2, "focus takes next, previous, press or back"},
        {head + "100 pad x\n", 2, "pad takes a gamepad button"},
        {head + "100 state now\n", 2, "state takes nothing"},
        {head + "100 digest 3 xyz\n", 2, "digest takes the log's lines and hash"},
        {head + "100 digest 3 0123456789abcdef\n", 2, "and the picture's"},
        {head + "100 gap 50\n", 2, "gap goes back in time, from 100 to 50"},
        {head + "100 state\n50 state\n", 3, "50 is earlier than the time on the line before"},
        {head + "100 state\n100 playon 200\n", 3, "playon follows the input that played on"},
        {head + "x 0.5 0\n", 2, "'0' is not a number of reads"},
        {head + "x fast\n", 2, "a tilt line is 'x VALUE'"},
        {head + "100 end 0 cbf29ce484222325 cbf29ce484222325\n200 state\n", 3,
         "the replay ended at line 2"},
        {head + std::string(5000, 'x') + "\n", 2, "longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        const ParsedReplay replay = parseReplay(c.text, kProgram, kVersion);
        ASSERT_TRUE(replay.error) << c.text.substr(0, 80);
        EXPECT_EQ(replay.error->line, c.line) << c.text.substr(0, 80);
        EXPECT_NE(replay.error->message.find(c.says), std::string::npos)
            << replay.error->describe();
        // This holds even where good lines come before the bad one: with "100 state" and then "50
        // state", the first is dropped too.
        EXPECT_TRUE(replay.events.empty()) << "nothing of a bad replay is kept";
    }
}

// A digest's two hashes are written as sixteen hexadecimal digits, lowercase with zeros in
// front, and a word is read as one exactly when it is sixteen digits that std::from_chars reads
// whole in base 16, to the same value.
TEST(ReplayFormat, DigestHashesAreSixteenHexadecimalDigits) {
    const auto fromChars = [](std::string_view word) -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        const char* end = word.data() + word.size();
        const auto result = std::from_chars(word.data(), end, value, 16);
        // The length is checked apart, since std::from_chars would also take fewer digits. Sixteen
        // digits are at most 64 bits, so a word that passes cannot overflow, and an unsigned value
        // takes no minus sign.
        if (word.size() != 16 || result.ec != std::errc() || result.ptr != end) return {};
        return value;
    };
    // Besides signs, a prefix and wrong lengths, these hold the neighbours of the digit ranges in
    // ASCII: / and : around 0 to 9, @ before A, and ` and g around a to f. They catch a range test
    // that is off by one.
    std::vector<std::string> words = {"0123456789abcdef", "0123456789ABCDEF",  "FfFfFfFfFfFfFfFf",
                                      "0000000000000000", "ffffffffffffffff",  "0123456789abcdeg",
                                      "-123456789abcdef", "+123456789abcdef",  "0x23456789abcdef",
                                      "0123456789abcde",  "0123456789abcdef0", "00000000000000:0",
                                      "0000000000000@00", "000000000000000`",  "000000000000000/"};
    std::mt19937 random(31);
    const std::string alphabet = "0123456789abcdefABCDEFgGxX-+.";
    for (int i = 0; i < 20'000; ++i) {
        std::string word(15 + random() % 3, '0');
        // The first 22 characters of the alphabet are the hexadecimal digits in both cases. Three
        // characters in four come from those alone and the fourth from all 29, so words that are
        // right and words that are wrong both turn up often.
        for (char& c : word) c = alphabet[random() % (random() % 4 == 0 ? alphabet.size() : 22)];
        words.push_back(word);
    }
    for (const std::string& word : words) {
        const std::optional<std::uint64_t> expected = fromChars(word);
        // The word is tried in the log's place and in the picture's, with a good hash in the
        // other, so the outcome hangs on the word alone.
        for (const bool asLog : {true, false}) {
            const std::string other = "0123456789abcdef";
            const std::string text =
                "100 digest 3 " + (asLog ? word : other) + " " + (asLog ? other : word);
            TextLine line;
            line.number = 2;
            splitWords(text, line);
            ReplayLine read;
            ScriptError error;
            const bool ok = parseReplayLine(line, read, error);
            ASSERT_EQ(ok, expected.has_value()) << "'" << word << "': " << error.describe();
            if (!ok) continue;
            // std::get throws if the line was read as something other than an event.
            const ReplayEvent& event = std::get<ReplayEvent>(read);
            EXPECT_EQ(asLog ? event.digest.log.hash : event.digest.picture, *expected) << word;
        }
    }
    for (int i = 0; i < 20'000; ++i) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::digest;
        // Shifting a random number by 0 to 63 gives hashes with many different counts of leading
        // zeros, and a picture below 1000 has at most three digits: 999 is 3e7, with thirteen
        // zeros in front.
        event.digest = {{3, std::uint64_t{random()} << (random() % 64)}, random() % 1000};
        char log[17];
        char picture[17];
        // std::to_chars writes no zeros in front, so the expected text is padded by 16 less the
        // digits written. Sixteen places are enough for any 64-bit value.
        const auto logEnd = std::to_chars(log, log + 16, event.digest.log.hash, 16).ptr;
        const auto pictureEnd = std::to_chars(picture, picture + 16, event.digest.picture, 16).ptr;
        const std::string expected =
            std::to_string(event.at) + " digest 3 " + std::string(16 - (logEnd - log), '0') +
            std::string(log, logEnd) + " " + std::string(16 - (pictureEnd - picture), '0') +
            std::string(picture, pictureEnd);
        EXPECT_EQ(eventText(event), expected);
    }
}

TEST(ReplayFormat, EveryLineReadsBackAsItWasWritten) {
    using Kind = ReplayEvent::Kind;
    std::vector<ReplayEvent> events;
    // Builds one event of a kind and gives it a time that no other has. The time is set before
    // fill runs, because some of the fills work out their own target from it.
    const auto add = [&](Kind kind, auto fill) {
        ReplayEvent event;
        event.kind = kind;
        event.at = 1'234'567'891 + static_cast<Nanoseconds>(events.size());
        fill(event);
        events.push_back(event);
    };
    for (const Kind kind : {Kind::down, Kind::move, Kind::up}) {
        add(kind, [](ReplayEvent& e) {
            e.pointer = -1;
            // The second number is small enough to be written with an exponent, so the reader has
            // to take that form in a point too.
            e.point = {159.66667f, 1e-7f};
        });
    }
    // This is 2^53 + 1, which no double holds, so a pointer read by way of a double would come
    // back changed.
    add(Kind::cancel, [](ReplayEvent& e) { e.pointer = 9'007'199'254'740'993; });
    add(Kind::tap, [](ReplayEvent& e) { e.point = {-0.0f, 479.99997f}; });
    add(Kind::key, [](ReplayEvent& e) {
        e.key = Key::tab;
        e.modifiers = {true, true, true};
    });
    add(Kind::pad, [](ReplayEvent& e) { e.button = PadButton::start; });
    add(Kind::focus, [](ReplayEvent& e) { e.action = "back"; });
    add(Kind::press, [](ReplayEvent& e) { e.action = "hardClick"; });
    for (const Kind kind : {Kind::state, Kind::pause, Kind::suspend}) {
        add(kind, [](ReplayEvent&) {});
    }
    for (const Kind kind : {Kind::resume, Kind::playOn, Kind::gap}) {
        // The target lies after the event's own time, since a gap that goes back is refused, and
        // its odd nanosecond would be lost by any rounding to seconds.
        add(kind, [](ReplayEvent& e) { e.to = e.at + 2'000'000'001; });
    }
    for (const Kind kind : {Kind::digest, Kind::end}) {
        add(kind, [](ReplayEvent& e) { e.digest = {{42, 0x00ff00ff00ff00ffULL}, 7}; });
    }
    for (const ReplayEvent& event : events) {
        const std::string text = eventText(event);
        TextLine line;
        line.number = 2;
        splitWords(text, line);
        ReplayLine read;
        ScriptError error;
        ASSERT_TRUE(parseReplayLine(line, read, error)) << text << ": " << error.describe();
        const ReplayEvent& back = std::get<ReplayEvent>(read);
        // Equal text covers the kind, the key, the modifiers and the names in one go. It would not
        // notice a field that the writer itself left out or shortened, so the numbers are compared
        // directly as well.
        EXPECT_EQ(eventText(back), text);
        EXPECT_EQ(back.at, event.at) << text;
        // Compared as bits because -0.0 and 0.0 are equal as floats, and the tap above uses -0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.point.x),
                  std::bit_cast<std::uint32_t>(event.point.x))
            << text;
        EXPECT_EQ(back.pointer, event.pointer) << text;
        EXPECT_EQ(back.to, event.to) << text;
        EXPECT_EQ(back.digest, event.digest) << text;
    }
    // The largest 64-bit seed, which a reader using a signed integer or a double could not return
    // exactly.
    const ReplayHeader header{kReplayFormat, "pomelo", "1.0.0", 18'446'744'073'709'551'615ULL};
    TextLine first;
    first.number = 1;
    const std::string headerLine = headerText(header);
    splitWords(headerLine, first);
    ReplayHeader read;
    ScriptError error;
    ASSERT_TRUE(parseReplayHeader(first, read, error)) << error.describe();
    EXPECT_EQ(read.seed, header.seed);
}

}  // namespace
}  // namespace pomelo::platform
