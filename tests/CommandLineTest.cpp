/*
 * Checks how the command line is read and how the help text is laid out. The parser returns its
 * options together with an optional error, while the flags of a front end are passed in and write
 * to that front end's own options. Help goes through the same list of flags, so a flag that is not
 * passed in is neither accepted nor listed. The last test looks at single help rows, where the
 * rules for columns and line breaks can be seen.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/WindowFlags.h"
#include "platform/launch/CommandLine.h"

namespace pomelo::platform {
namespace {

TEST(CommandLine, ReadsEveryOptionAndAFrontEndsOwnFlags) {
    // The flags made from this object write into it, so it has to outlive the parsing.
    sdl::WindowOptions window;
    // Values come both as a separate argument and after an equals sign, and a lone - is a value,
    // not an option.
    const auto ok = parseCommandLine({"--headless", "--seed", "12", "--script=-", "--scale", "3",
                                      "--fullscreen", "--log", "--tilt-file", "t.txt"},
                                     windowFlags(window));
    ASSERT_FALSE(ok.error) << ok.error->message;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.seed, 12u);
    EXPECT_EQ(ok.options.script, "-");
    EXPECT_EQ(window.scale, 3);
    EXPECT_TRUE(window.fullscreen && ok.options.log);
    EXPECT_EQ(ok.options.tiltFile, "t.txt");
}

TEST(CommandLine, NamesTheFlagAtFaultInOneLine) {
    // A missing value and an empty one differ for --seed but share one message for --script. An
    // argument after --seed is taken as its value even when it starts with a dash, so -4 is
    // refused as a seed and not as an option. The highest seed is the largest unsigned 64-bit
    // number. In the last row the escape character is spelled out as text, so a terminal does not
    // act on it, and the valid --log before it does not hide the error.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--scale", "0"}, "--scale: '0' is not a whole number from 1 to 16"},
        {{"--scale", "two"}, "--scale: 'two' is not a whole number from 1 to 16"},
        {{"--scale"}, "--scale needs a value"},
        {{"--fullscreen=yes"}, "unexpected value for '--fullscreen'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-4"}, "--seed: '-4' is not a seed (0 to 18446744073709551615)"},
        {{"--seed="}, "--seed: '' is not a seed (0 to 18446744073709551615)"},
        {{"--script"}, "--script needs a file name, or - for standard input"},
        {{"--script="}, "--script needs a file name, or - for standard input"},
        {{"--tilt-file", ""}, "--tilt-file needs a file name"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h=yes"}, "unknown option '-h=yes'"},
        {{"--help=yes"}, "unexpected value for '--help'"},
        {{"--log=1"}, "unexpected value for '--log'"},
        {{"--bogus=1"}, "unexpected value for '--bogus'"},
        {{"--log", "--scale=\x1b[2J"}, "--scale: '\\x1b[2J' is not a whole number from 1 to 16"},
    };
    for (const auto& [arguments, message] : bad) {
        // Each row gets fresh options, so nothing written by one row reaches the next.
        sdl::WindowOptions window;
        const auto parsed = parseCommandLine(arguments, windowFlags(window));
        ASSERT_TRUE(parsed.error) << arguments[0];
        EXPECT_EQ(parsed.error->message, message);
    }
    // Without the window's flags, --scale is no flag at all.
    EXPECT_EQ(parseCommandLine({"--scale", "2"}).error->message, "unknown option '--scale'");
}

TEST(CommandLine, HelpListsTheFrontEndsFlagsAndTheApplicationsOwnLine) {
    sdl::WindowOptions window;
    const AppInfo app{"pomelo", "Pomelo", "icon", "1.0.0", "A line about the game.", nullptr};
    const std::string help = usageText(app, windowFlags(window), "Controls: none\n");
    // The whole text is compared, so the order counts as well: the front end's flags come first,
    // then the common ones, then the caller's closing lines.
    EXPECT_EQ(help,
              "Usage: pomelo [OPTION]...\n"
              "A line about the game.\n"
              "\n"
              "  --scale N           draw the 320x480 screen at N times (default: the largest\n"
              "                      whole scale that fits the display; a larger N is lowered\n"
              "                      to it)\n"
              "  --fullscreen        start in fullscreen (F11 toggles it)\n"
              "  --seed N            use seeded random numbers, for a repeatable game\n"
              "  --tilt-file FILE    tilt from a recorded stream of samples: lines of\n"
              "                      'SECONDS X', X in g\n"
              "  --script FILE       play a script of timed inputs ('-' reads standard input)\n"
              "  --record FILE       write a replay of the game to FILE as it is played\n"
              "  --replay FILE       play a replay: headless, as fast as the machine allows;\n"
              "                      in the window, in real time, until you take over\n"
              "  --log               write what happens as JSON lines on standard output\n"
              "  --headless          run without a window on simulated time, as fast as the\n"
              "                      machine allows; writes the log on standard output\n"
              "  --help              show this help and exit\n"
              "  --version           show the version and exit\n"
              "\n"
              "Controls: none\n");
    // Without a front end's flags the help must not offer what the parser would refuse.
    EXPECT_EQ(usageText(app).find("--scale"), std::string::npos);
    EXPECT_EQ(versionText(app), "pomelo 1.0.0\n");
}

TEST(CommandLine, HelpRowsPutEveryDescriptionInOneColumnWithinEightyColumns) {
    const std::string pad(kHelpColumn, ' ');
    // The expected rows are built from kHelpColumn where they can be. The row for "Left, Right, A,
    // D" is spelled out instead: two spaces of indent and 17 characters end at 19, and three more
    // spaces reach column 22. The longer "Left, Right, A or D" ends at 21 and would leave one
    // space, so its description moves to the next line.
    const struct {
        const char* term;
        const char* description;
        std::string expected;
    } rows[] = {
        {"--log", "write the log",
         "  --log" + std::string(kHelpColumn - 7, ' ') + "write the log\n"},
        {"--autoplay [easy|medium|hard]", "let a bot play",
         "  --autoplay [easy|medium|hard]\n" + pad + "let a bot play\n"},
        // Two spaces at least after a term: one that leaves fewer has the line to itself.
        {"Left, Right, A or D", "tilt", "  Left, Right, A or D\n" + pad + "tilt\n"},
        {"Left, Right, A, D", "tilt", "  Left, Right, A, D   tilt\n"},
        {"--tilt-file FILE", "lines of\n'SECONDS X'",
         "  --tilt-file FILE    lines of\n" + pad + "'SECONDS X'\n"},
        {"--help", "", "  --help\n"},
    };
    for (const auto& row : rows) EXPECT_EQ(helpLine(row.term, row.description), row.expected);

    // A long description breaks between words, each line as full as it can be.
    const std::string words =
        "run without a window on simulated time, as fast as the machine allows; writes the log "
        "on standard output, and quits when the script ends or the input closes";
    std::vector<std::string> lines;
    std::istringstream wrapped(helpLine("--headless", words));
    for (std::string line; std::getline(wrapped, line);) lines.push_back(line);
    // Fewer lines would leave the wrapping rules below hardly tested.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("  --headless  ", 0), 0u) << lines[0];
    std::string rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), kHelpWidth) << line;
        // This has to stop the test, since substr() below throws when the line is shorter than the
        // column.
        ASSERT_GT(line.size(), kHelpColumn) << line;
        // The first line starts with the term after two spaces; the others start straight in the
        // description column.
        EXPECT_EQ(line.find_first_not_of(' '), i == 0 ? 2 : kHelpColumn) << line;
        const std::string description = line.substr(kHelpColumn);
        if (i + 1 < lines.size()) {
            const std::string next = lines[i + 1].substr(kHelpColumn);
            // find() gives the length of the next line's first word. With a width of 80, a line of
            // 75 followed by a word of 4 makes 75 + 1 + 4 = 80, which would have fitted and so
            // fails; a word of 5 makes 81 and passes.
            EXPECT_GT(line.size() + 1 + next.find(' '), kHelpWidth)
                << "the next word would have fitted on: " << line;
        }
        rejoined += (rejoined.empty() ? "" : " ") + description;
    }
    // Joined again with single spaces, the pieces must give the input, so no word was lost,
    // doubled or split.
    EXPECT_EQ(rejoined, words);
}

}  // namespace
}  // namespace pomelo::platform
