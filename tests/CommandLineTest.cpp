#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/launch/CommandLine.h"

namespace pomelo::platform {
namespace {

struct WindowFlags {
    std::optional<int> scale;
    bool fullscreen = false;
    std::vector<FrontEndFlag> flags{
        {"--scale", "N", "draw at N times",
         [this](const std::string& value) -> std::optional<std::string> {
             const auto n = wholeNumberWithin(value, 1, 16);
             if (!n) return "'" + value + "' is not a whole number from 1 to 16";
             scale = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--fullscreen", "", "start fullscreen",
         [this](const std::string&) -> std::optional<std::string> {
             fullscreen = true;
             return std::nullopt;
         }},
    };
};

TEST(CommandLine, ReadsEveryOptionAndAFrontEndsOwnFlags) {
    WindowFlags window;
    const auto ok = parseCommandLine({"--headless", "--seed", "12", "--script=-", "--scale", "3",
                                      "--fullscreen", "--log", "--tilt-file", "t.txt"},
                                     window.flags);
    ASSERT_FALSE(ok.error) << ok.error->message;
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.seed, 12u);
    EXPECT_EQ(ok.options.script, "-");
    EXPECT_EQ(window.scale, 3);
    EXPECT_TRUE(window.fullscreen && ok.options.log);
    EXPECT_EQ(ok.options.tiltFile, "t.txt");
}

TEST(CommandLine, NamesTheFlagAtFaultInOneLine) {
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--scale", "0"}, "--scale"}, {{"--scale", "two"}, "--scale"},
        {{"--scale"}, "--scale"},      {{"--fullscreen=yes"}, "--fullscreen"},
        {{"--seed"}, "--seed"},        {{"--seed", "-4"}, "--seed"},
        {{"--bogus"}, "--bogus"},      {{"--help=yes"}, "--help"},
    };
    for (const auto& [arguments, named] : bad) {
        WindowFlags window;
        const auto parsed = parseCommandLine(arguments, window.flags);
        ASSERT_TRUE(parsed.error) << arguments[0];
        EXPECT_NE(parsed.error->message.find(named), std::string::npos) << parsed.error->message;
        EXPECT_EQ(parsed.error->message.find('\n'), std::string::npos);
    }
    // A seed out of range says which seeds there are.
    const auto negative = parseCommandLine({"--seed", "-1"});
    ASSERT_TRUE(negative.error);
    EXPECT_NE(negative.error->message.find("(0 to 18446744073709551615)"), std::string::npos)
        << negative.error->message;
    // Without the window's flags, --scale is no flag at all.
    EXPECT_TRUE(parseCommandLine({"--scale", "2"}).error);
}

TEST(CommandLine, HelpListsTheFrontEndsFlagsAndTheApplicationsOwnLine) {
    WindowFlags window;
    const AppInfo app{"pomelo", "Pomelo", "icon", "1.0.0", "A line about the game.", nullptr};
    const std::string help = usageText(app, window.flags);
    EXPECT_EQ(help.rfind("Usage: pomelo [OPTION]...\nA line about the game.\n", 0), 0u) << help;
    EXPECT_NE(help.find("  --scale N           draw at N times\n"), std::string::npos) << help;
    EXPECT_EQ(usageText(app).find("--scale"), std::string::npos);
    EXPECT_EQ(versionText(app), "pomelo 1.0.0\n");
}

TEST(CommandLine, HelpRowsPutEveryDescriptionInOneColumnWithinEightyColumns) {
    const std::string pad(kHelpColumn, ' ');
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
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("  --headless  ", 0), 0u) << lines[0];
    std::string rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), kHelpWidth) << line;
        ASSERT_GT(line.size(), kHelpColumn) << line;
        EXPECT_EQ(line.find_first_not_of(' '), i == 0 ? 2 : kHelpColumn) << line;
        const std::string description = line.substr(kHelpColumn);
        if (i + 1 < lines.size()) {
            const std::string next = lines[i + 1].substr(kHelpColumn);
            EXPECT_GT(line.size() + 1 + next.find(' '), kHelpWidth)
                << "the next word would have fitted on: " << line;
        }
        rejoined += (rejoined.empty() ? "" : " ") + description;
    }
    EXPECT_EQ(rejoined, words);
}

}  // namespace
}  // namespace pomelo::platform
