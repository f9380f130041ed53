/*
 * Plays text scripts through the headless front end and compares the JSON log and the error text
 * with what is expected. play parses the script first and runs it only if that succeeds,
 * collecting the log in a StringSink. The tests then split the log with lines and pick values out
 * with field, or compare whole lines where the exact format matters. Results depend on the seed,
 * which is 7 unless a test passes another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/MainInterface.h"
#include "platform/LineSink.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "platform/launch/Script.h"

namespace pomelo {
namespace {

// status is 0 after a good run and 2 after a bad script, whether it failed to parse or failed
// while running. In the first of these cases log stays empty.
struct HeadlessRun {
    int status;
    std::string log;
    std::string errors;
};

// Collects the log as text, a newline after each line, as standard output would show it.
class StringSink final : public platform::LineSink {
  public:
    void writeLine(std::string_view line) override {
        text.append(line);
        text += '\n';
    }
    std::string text;
};

// A parse error returns before anything runs, with the same status 2 that a failing press gives
// later, so callers can check both kinds alike.
HeadlessRun play(const std::string& script, std::optional<std::uint64_t> seed = 7) {
    platform::ParsedScript parsed = platform::parseScript(script);
    if (parsed.error) return {2, "", "script " + parsed.error->describe()};
    StringSink out;
    std::string error;
    const int status = platform::headless::play(std::move(parsed.commands), out, seed,
                                                &loadMainInterface, &attachGameLog, error);
    return {status, out.text, error};
}

// A file that cannot be opened yields an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The newline that ends the log adds no empty last element, so the size equals the number of
// events.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The value of a top-level string or number field, read from one JSON line of ours.
std::string field(const std::string& line, const std::string& key) {
    // The quotes and colon belong to the needle, so "label" does not match "label2". The search
    // takes the first match at any depth and knows nothing of nesting.
    const std::string needle = "\"" + key + "\":";
    const auto at = line.find(needle);
    if (at == std::string::npos) return {};
    auto begin = at + needle.size();
    // A string value ends at the next quote, with no regard for escapes: "event":"start" gives
    // start.
    if (line[begin] == '"') {
        return line.substr(begin + 1, line.find('"', begin + 1) - begin - 1);
    }
    // A number ends at a comma or a closing brace, so "time":0.25, gives 0.25. An object would be
    // cut at its first comma, which is why the tests search the raw line for positions.
    auto end = line.find_first_of(",}", begin);
    return line.substr(begin, end - begin);
}

TEST(Headless, TourScriptVisitsEveryScreenAndPlaysAGameToItsEnd) {
    const HeadlessRun run = play(readFile(POMELO_SOURCE_DIR "/tests/scripts/tour.pomelo"));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> screens;
    int catches = 0;
    int ends = 0;
    std::string lastState;
    for (const std::string& line : lines(run.log)) {
        const std::string event = field(line, "event");
        ASSERT_FALSE(field(line, "time").empty()) << line;
        if (event == "present") screens.push_back(field(line, "controller"));
        if (event == "catch") {
            ++catches;
            EXPECT_EQ(field(line, "screen"), "EasyView");
            EXPECT_FALSE(field(line, "tick").empty());
        }
        if (event == "end") ++ends;
        // Overwritten by each later snapshot, so the checks after the loop see the final one.
        if (event == "state") lastState = line;
    }
    EXPECT_EQ(screens,
              (std::vector<std::string>{"AboutView", "SettingView", "SecondView", "EasyView"}));
    // A game starts with three lives and loses one per banana2 caught, so a finished game has at
    // least three catches even if no banana was scored.
    EXPECT_GE(catches, 3);
    EXPECT_EQ(ends, 1);
    // After the game: back on the menu, the screen reset, and finally back on the title.
    EXPECT_EQ(field(lastState, "screen"), "SecondView");
    // These are the parked places, which show that the end of the game reset the screen.
    EXPECT_NE(lastState.find("\"banana\":{\"x\":20,\"y\":20,\"hidden\":true}"), std::string::npos)
        << lastState;
    EXPECT_NE(lastState.find("\"banana2\":{\"x\":183,\"y\":20,\"hidden\":true}"), std::string::npos)
        << lastState;
    EXPECT_EQ(field(lastState, "label"), "0");
    EXPECT_EQ(field(lastState, "label2"), "3");
    EXPECT_EQ(field(lines(run.log).back(), "event"), "dismiss");
    EXPECT_EQ(field(lines(run.log).back(), "screen"), "PomeloViewController");
}

TEST(Headless, FirstEventsOfAGameAreLoggedExactly) {
    const HeadlessRun run =
        play("press secondClick\nwait 0.25\npress easyClick\npress tapStart\nwait 0.03\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto log = lines(run.log);
    // Two screens presented, one start and one snapshot: presses and waits leave no lines of their
    // own.
    ASSERT_EQ(log.size(), 4u) << run.log;
    EXPECT_EQ(log[0],
              R"({"event":"present","time":0,"screen":"SecondView","controller":"SecondView"})");
    EXPECT_EQ(log[1],
              R"({"event":"present","time":0.25,"screen":"EasyView","controller":"EasyView"})");
    // Both fall lines come from seed 7, so a change in the order or number of random draws shows
    // up here.
    EXPECT_EQ(log[2], R"({"event":"start","time":0.25,"screen":"EasyView","tick":0,)"
                      R"("level":"easy","x":84,"x1":348})");
    // Three ticks of 1.7 from y 20, each summed in double and rounded to float: 25.100002, not
    // the 25.1 of exact arithmetic.
    EXPECT_EQ(log[3], R"({"event":"state","time":0.28,"screen":"EasyView",)"
                      R"("cloud":{"x":160,"y":385,"hidden":false},)"
                      R"("banana":{"x":84,"y":25.100002,"hidden":true},)"
                      R"("banana2":{"x":348,"y":26,"hidden":true},)"
                      R"("mainInt":0,"mainInt2":3,"label":"0","label2":"3","tick":3})");
}

// Before any game, a snapshot describes no game until a game screen is shown, and then that
// screen, still unstarted.
TEST(Headless, StateBeforeAnyGameIsOfTheLastGameScreenShown) {
    const HeadlessRun run =
        play("press secondClick\nstate\nwait 0.25\npress easyClick\nwait 0.1\nstate\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> states;
    for (const std::string& line : lines(run.log)) {
        if (field(line, "event") == "state") states.push_back(line);
    }
    ASSERT_EQ(states.size(), 2u) << run.log;
    // The menu alone has no game screen to describe, so the cloud is null; after easyClick it has
    // its layout position although tapStart was never pressed.
    EXPECT_NE(states[0].find("\"cloud\":null"), std::string::npos) << states[0];
    EXPECT_NE(states[1].find("\"cloud\":{\"x\":160,\"y\":385"), std::string::npos) << states[1];
}

TEST(Headless, SameSeedAndScriptGiveTheSameLogByteForByte) {
    const std::string script = readFile(POMELO_SOURCE_DIR "/tests/scripts/tour.pomelo");
    const HeadlessRun first = play(script, 99);
    const HeadlessRun second = play(script, 99);
    // A different seed must change the log; otherwise the equality above would also hold for a
    // game that ignored its seed.
    const HeadlessRun other = play(script, 100);
    EXPECT_EQ(first.log, second.log);
    EXPECT_NE(first.log, other.log);
}

TEST(Headless, BadScriptLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump\n", "line 2: unknown command 'jump'"},
        {"# fine\n\ntilt left\n", "line 3: tilt: 'left' is not a number of g"},
        {"tilt nan\n", "line 1: tilt: 'nan' is not a number of g"},
        {"tilt\n", "line 1: tilt takes one number of g"},
        {"wait -1\n", "line 1: wait: '-1' is not a number of seconds from 0 to 1000000"},
        {"wait 1e400\n", "line 1: wait: '1e400' is too large to be read"},
        // Too small for a double is not outside 0 to 1000000: the message says what is wrong.
        {"wait 1e-400\n", "line 1: wait: '1e-400' is too close to zero to be read: write 0"},
        {"tilt -1e400\n", "line 1: tilt: '-1e400' is too large to be read"},
        {"wait 1 2\n", "line 1: wait takes one number of seconds"},
        {"press\n", "line 1: press takes one action name"},
        {"state now\n", "line 1: state takes nothing"},
        // A press that finds no such button fails when it runs, after what came before it.
        {"press secondClick\nwait 1\npress tapStart\n",
         "line 3: no shown button wired to 'tapStart' on SecondView"},
        {"press aboutClick\npress aboutClick\npress easyClick\n",
         "line 3: no shown button wired to 'easyClick' on PomeloViewController"},
    };
    for (const auto& c : cases) {
        const HeadlessRun run = play(c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        // Searched as a substring, because play puts "script " before a parse error.
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    // Nothing runs from a script that does not parse.
    EXPECT_EQ(play("press secondClick\nfly\n").log, "");
}

}  // namespace
}  // namespace pomelo
