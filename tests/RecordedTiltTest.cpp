/*
 * Checks the two halves of playing tilts back from a text file. The parsing tests turn lines of
 * seconds and g into samples timed in nanoseconds, or into one error naming the file and line. The
 * lookup tests build a tilt straight from samples and ask for its value at chosen instants.
 */
#include <gtest/gtest.h>

#include "platform/launch/RecordedTilt.h"

namespace pomelo::platform {
namespace {

ParsedTiltFile parse(const std::string& text) {
    return parseTiltFile(text, "walk.tilt");
}

TEST(RecordedTiltFile, ReadsSamplesSkippingCommentsAndBlankLines) {
    const ParsedTiltFile parsed = parse(
        "# a walk to the right and back\n"
        "\n"
        "0 0\n"
        "  0.5   0.25   # lean right\n"
        "1.25 -0.5\n"
        "1.25 0\n");
    ASSERT_FALSE(parsed.error) << parsed.error->describe();
    // Seconds become whole nanoseconds: 1.25 gives 1'250'000'000. Two samples may share a time,
    // and both are kept in file order.
    const std::vector<TiltSample> expected{
        {0, 0}, {500'000'000, 0.25}, {1'250'000'000, -0.5}, {1'250'000'000, 0}};
    EXPECT_EQ(parsed.samples, expected);
}

TEST(RecordedTiltFile, NamesTheFileAndLineOfTheFirstMistake) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"0 0\n1\n", "walk.tilt:2: expected 'SECONDS X', such as '1.5 0.25'"},
        {"0 0 0\n", "walk.tilt:1: expected 'SECONDS X', such as '1.5 0.25'"},
        {"# x\nsoon 0.5\n", "walk.tilt:2: 'soon' is not a time in seconds from 0 to 1000000"},
        {"-1 0.5\n", "walk.tilt:1: '-1' is not a time in seconds from 0 to 1000000"},
        {"1 right\n", "walk.tilt:1: 'right' is not a tilt in g from -16 to 16"},
        {"1 nan\n", "walk.tilt:1: 'nan' is not a tilt in g from -16 to 16"},
        {"1 17\n", "walk.tilt:1: '17' is not a tilt in g from -16 to 16"},
        {"2 0\n\n1 0\n", "walk.tilt:3: time '1' is earlier than the sample before it"},
        {"1e-999 0\n", "walk.tilt:1: '1e-999' is too close to zero to be read: write 0"},
        {"0 1e999\n",
         "walk.tilt:1: '1e999' is too large to be read: a tilt in g from -16 to 16 is wanted"},
        {"0 0\n1 \x1b]0;owned\x07\n",
         "walk.tilt:2: '\\x1b]0;owned\\x07' is not a tilt in g from "
         "-16 to 16"},
    };
    for (const Case& c : cases) {
        const ParsedTiltFile parsed = parse(c.text);
        ASSERT_TRUE(parsed.error) << c.text;
        EXPECT_EQ(parsed.error->describe(), c.expected);
        // Good samples before the mistake are dropped too, such as the 0 0 that opens the first
        // case.
        EXPECT_TRUE(parsed.samples.empty()) << c.text;
    }
}

TEST(RecordedTiltFile, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const ParsedTiltFile parsed = readTiltFile("/nonexistent/walk.tilt");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 0);
    EXPECT_EQ(parsed.error->describe().rfind("/nonexistent/walk.tilt: cannot read", 0), 0u)
        << parsed.error->describe();
}

TEST(RecordedTilt, HoldsEachSampleUntilTheNextTakesEffectAndIsLevelBeforeTheFirst) {
    const RecordedTilt tilt({{milliseconds(100), 0.5}, {milliseconds(300), -0.25}});
    struct Case {
        Nanoseconds at;
        double x;
        std::size_t taken;
    };
    // A sample counts from its exact nanosecond: one before 100 ms the tilt is still level with
    // none taken, and at 300 ms the second sample replaces the first.
    const Case cases[] = {
        {0, 0, 0},
        {milliseconds(100) - 1, 0, 0},
        {milliseconds(100), 0.5, 1},
        {milliseconds(299), 0.5, 1},
        {milliseconds(300), -0.25, 2},
        {kNanosecondsPerSecond * 3600, -0.25, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tilt.xAt(c.at), c.x) << c.at;
        EXPECT_EQ(tilt.samplesTakenEffect(c.at), c.taken) << c.at;
    }
}

TEST(RecordedTilt, OfSamplesAtTheSameInstantTheLastOneHolds) {
    const RecordedTilt tilt({{milliseconds(10), 0.5}, {milliseconds(10), -1}});
    EXPECT_EQ(tilt.xAt(milliseconds(10)), -1);
}

}  // namespace
}  // namespace pomelo::platform
