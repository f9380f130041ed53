/*
 * Holds the number text functions to reference output and asks for the same result, down to the
 * bits where a double is read. The writers are compared with std::to_chars and {fmt}, and the
 * readers with std::from_chars through small adapters that put its outcome in the readers' terms.
 * Inputs are hand-picked edges plus pseudo-random values from fixed seeds. Round-trip tests then
 * feed what the writers made back into the readers, which must give the number again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include "platform/NumberText.h"

// The browser build has no floating-point std::to_chars or std::from_chars, so our own number
// text must agree with them exactly: these tests hold it to the native library's output.

namespace pomelo::platform {
namespace {

// With no format or precision given, std::to_chars writes the shortest text that reads back as the
// same float, fixed or scientific. It puts no null at the end, so the string is built from the
// buffer's start and result.ptr.
std::string toChars(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, result.ptr};
}

// Only a direction for std::nextafter to step up in. The values themselves must stay finite,
// because shortestText writes null for an infinity where std::to_chars writes inf.
constexpr float kHuge = std::numeric_limits<float>::infinity();

std::vector<float> edgeFloats() {
    std::vector<float> out = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              0.01f,
                              0.025f,
                              1.7f,
                              2.0f,
                              189.9998f,
                              5.1f,
                              50.0f,
                              320.0f,
                              480.0f,
                              1e-5f,
                              1e-4f,
                              1e-3f,
                              123456790.0f,
                              16777216.0f,
                              16777218.0f,
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::epsilon()};
    // Powers of two from the smallest subnormal, 2^-149, to the largest a float holds, 2^127.
    // Below a power of two floats lie closer together than above it, so the range of decimals that
    // round to it is lopsided, which shortest-digit code must allow for.
    for (int e = -149; e <= 127; ++e) {
        const float power = std::ldexp(1.0f, e);
        out.insert(out.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, kHuge)});
    }
    // Powers of ten are where the count of digits and the exponent change. 1e-45 is below the
    // smallest subnormal, about 1.4e-45, but still rounds to it, and 1e38 is below the largest
    // float, so its upper neighbour is finite too.
    for (int e = -45; e <= 38; ++e) {
        const float power = std::pow(10.0f, static_cast<float>(e));
        out.insert(out.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, kHuge)});
    }
    // Every position and fall step the game can reach on a 0.01 grid, and whole numbers.
    for (int i = 0; i <= 100'000; ++i) out.push_back(static_cast<float>(i) / 100.0f);
    for (int i = 0; i <= 100'000; ++i) out.push_back(static_cast<float>(i) * 1.7f);
    return out;
}

TEST(ShortestText, MatchesToCharsOnEdgeCasesAndGameValues) {
    for (const float value : edgeFloats()) {
        // The assertion ends the test at the first mismatch, and the bits in its message name the
        // float without relying on either text.
        ASSERT_EQ(shortestText(value), toChars(value)) << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(ShortestText, MatchesToCharsOnRandomFloats) {
    std::mt19937 random(20261218);
    // The standard fixes what mt19937 gives for a seed, but not how this distribution turns it
    // into floats, so the values tried here can differ from one standard library to another.
    std::uniform_real_distribution<float> screen(0.0f, 1000.0f);
    for (int i = 0; i < 3'000'000; ++i) {
        const float value = screen(random);
        ASSERT_EQ(shortestText(value), toChars(value)) << std::bit_cast<std::uint32_t>(value);
    }
    // Any bit pattern: every exponent, subnormals, both signs.
    for (int i = 0; i < 500'000; ++i) {
        // The generator's result type may be wider than 32 bits, and std::bit_cast needs both
        // sizes equal, hence the cast first.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaNs have no common spelling to compare: null on one side, inf or nan on
        // the other.
        if (!std::isfinite(value)) continue;
        ASSERT_EQ(shortestText(value), toChars(value)) << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(ShortestText, WritesNullForWhatJsonCannotHold) {
    EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "null");
    EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "null");
    EXPECT_EQ(shortestText(-std::numeric_limits<float>::infinity()), "null");
}

// What std::from_chars makes of `text`, in readNumber's terms.
NumberReading fromChars(std::string_view text, double& out) {
    if (text.empty()) return NumberReading::notANumber;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Comes before the range check, so a number with something after it is not a number, however
    // large it is. "0x10" ends here as well: the general format reads the 0 and stops at the x.
    if (result.ptr != end) return NumberReading::notANumber;
    if (result.ec == std::errc::result_out_of_range) return NumberReading::outOfRange;
    // std::from_chars reads "inf" and "nan" whole and without an error, so only the finite check
    // turns them away. The caller's out is written for an ok reading alone.
    if (result.ec != std::errc() || !std::isfinite(value)) return NumberReading::notANumber;
    out = value;
    return NumberReading::ok;
}

// Reads the text both ways and compares the outcome first, then the values as bits, so that -0 and
// 0 count as different. A failed ASSERT here leaves only this helper, and the caller's loop goes
// on to its next text.
void expectSameReading(std::string_view text) {
    double ours = -12345;
    double theirs = -12345;
    const NumberReading reading = readNumber(text, ours);
    ASSERT_EQ(reading, fromChars(text, theirs)) << "'" << text << "'";
    if (reading == NumberReading::ok) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs))
            << "'" << text << "'";
    }
}

TEST(ReadNumber, AgreesWithFromCharsOnEveryShapeOfText) {
    // Several texts sit on a rounding edge. 9007199254740993 is 2^53 + 1, halfway between two
    // doubles; the thirty digits with e279 make the largest double; 2e-324 and
    // 2.4703282292062328e-324 lie either side of half the smallest one. The last entry is a digit
    // in Unicode but not an ASCII one.
    const char* cases[] = {
        "0", "-0", "1", "-2", "1.5", "0.025", ".5", "-.5", "5.", "1e3", "1E3", "1e+3", "1e-3",
        "-1.25e-2", "00012", "0.0000000000000000000000001", "179769313486231570000000000000e279",
        "1e308", "1e309", "1e400", "-1e400", "1e-300", "1e-310", "4.9e-324", "2e-324",
        "2.4703282292062328e-324", "1e-400", "0e-400", "0e400", "123456789012345678901234567890",
        "0.1000000000000000055511151231257827", "9007199254740993",
        // Not numbers at all, or with something left over.
        "", "-", ".", "-.", "+1", " 1", "1 ", "1e", "1e+", "1e-", "e5", "1..2", "1.2.3", "0x10",
        "inf", "-inf", "infinity", "nan", "NaN", "1f", "1,5", "--1", "1e5e5", "١"};
    for (const char* text : cases) expectSameReading(text);
}

// Plain decimals (a script's "tilt -0.4", "wait 0.5") are read without strtod up to fifteen
// digits; around that limit, and at every number of decimals, the bits must still agree.
TEST(ReadNumber, AgreesWithFromCharsOnPlainDecimalsOfEveryLength) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 200'000; ++i) {
        const int count = 1 + static_cast<int>(random() % 17);
        std::string digits;
        for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
        // Two more outcomes than there are digits. For "123" the point is 0 to 4: 0 gives ".123",
        // 3 gives "123.", and 4 means no point at all.
        const std::size_t point = random() % (digits.size() + 2);
        std::string text = random() % 2 ? "-" : "";
        if (point <= digits.size()) {
            text += digits.substr(0, point) + "." + digits.substr(point);
        } else {
            text += digits;
        }
        expectSameReading(text);
    }
    // Fifteen nines and sixteen nines stand on either side of the limit, and "-0.0" must keep its
    // sign.
    for (const char* text : {"0.4", "-0.4", "0.5", "0.1", "0.3", "-0.0", "0.", "999999999999999",
                             "0.999999999999999", "9999999999999999", "0.000000000000001"}) {
        expectSameReading(text);
    }
}

TEST(ReadNumber, ReadsBackEveryFloatItWrote) {
    std::mt19937 random(7);
    for (int i = 0; i < 200'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        const std::string text = shortestText(value);
        expectSameReading(text);
        double back = 0;
        ASSERT_EQ(readNumber(text, back), NumberReading::ok) << text;
        // The text is the shortest for a float, so the double read from it need not be the float's
        // own double. 0.1f is written as 0.1 and read as the double nearest 0.1, and only
        // narrowing gives 0.1f again.
        EXPECT_EQ(static_cast<float>(back), value) << text;
    }
}

// What std::from_chars makes of the whole of `text` as an Integer, in readInteger's terms.
template <typename Integer>
std::optional<Integer> integerFromChars(std::string_view text) {
    Integer value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // Too large, malformed and left over all become nullopt, with no telling them apart. For an
    // unsigned type std::from_chars takes no minus sign, so "-0" is 0 as an int but nothing as a
    // std::uint64_t.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

template <typename Integer>
void expectSameInteger(std::string_view text) {
    EXPECT_EQ(readInteger<Integer>(text), integerFromChars<Integer>(text)) << "'" << text << "'";
}

TEST(ReadInteger, AgreesWithFromCharsForEveryTypeItReads) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "7",
                                      "-7",
                                      "007",
                                      "-007",
                                      "42",
                                      "+1",
                                      " 1",
                                      "1 ",
                                      "",
                                      "-",
                                      "--1",
                                      "1-",
                                      "1.0",
                                      "1e3",
                                      "0x10",
                                      "a",
                                      "2147483647",
                                      "2147483648",
                                      "-2147483648",
                                      "-2147483649",
                                      "4294967295",
                                      "4294967296",
                                      "9223372036854775807",
                                      "9223372036854775808",
                                      "-9223372036854775808",
                                      "-9223372036854775809",
                                      "18446744073709551615",
                                      "18446744073709551616",
                                      "99999999999999999999",
                                      "000000000000000000000000000001",
                                      "-000000000000000000009223372036854775808",
                                      "١"};
    // Numbers of every length about each type's limits, with now and then a character that is
    // not a digit.
    std::mt19937_64 random(43);
    // Lengths run from 1 to 21, one more than the twenty digits of the largest std::uint64_t.
    // About one character in forty comes from the five that are not digits, the last of them a
    // space.
    for (int i = 0; i < 200'000; ++i) {
        std::string text = random() % 3 == 0 ? "-" : "";
        const int length = 1 + static_cast<int>(random() % 21);
        for (int d = 0; d < length; ++d) {
            text +=
                random() % 40 == 0 ? "x+-. "[random() % 5] : static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    // One text can be right for one type and too large for another: 2147483648 does not fit a
    // 32-bit int but fits both 64-bit types.
    for (const std::string& text : texts) {
        expectSameInteger<int>(text);
        expectSameInteger<std::int64_t>(text);
        expectSameInteger<std::uint64_t>(text);
    }
}

// A double that no float holds is written as {fmt}'s "{}" writes it, the text replays have
// always held: fixed from 1e-4 up to 1e16, scientific outside, each exponent with at least two
// digits.
TEST(ExactText, WritesADoubleAsFmtDoes) {
    const auto expectFmtText = [](double value) {
        // A double that equals some float may be written with an f at its end, as 0.88f is, which
        // {fmt} never does, so those values are passed over.
        if (static_cast<double>(static_cast<float>(value)) == value) return;
        ASSERT_EQ(exactText(value), fmt::format("{}", value))
            << std::bit_cast<std::uint64_t>(value);
    };
    for (const double value : {0.1,
                               -0.1,
                               0.3,
                               1e-4,
                               9.999999999999999e-5,
                               1.0000000000000002e-4,
                               1e-5,
                               1.5e-5,
                               1e15,
                               1e16,
                               9999999999999998.0,
                               1e16 + 2,
                               1e17,
                               123456789012345.67,
                               1e100,
                               1e-100,
                               1.7976931348623157e308,
                               -1.7976931348623157e308,
                               2.2250738585072014e-308,
                               5e-324,
                               -5e-324,
                               4.9406564584124654e-322,
                               3.141592653589793,
                               -2.718281828459045}) {
        expectFmtText(value);
    }
    std::mt19937_64 random(23);
    for (int i = 0; i < 300'000; ++i) {
        // Few random bit patterns land near the fixed range, so the ldexp call below aims for it:
        // 53 random bits, which a double holds exactly, times 2^-120 to 2^39, reach from tiny
        // fractions to about 5e27.
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any)) expectFmtText(any);
        // Every decimal exponent either side of the fixed range's ends, and a sensor's numbers.
        expectFmtText(std::ldexp(static_cast<double>(random() >> 11),
                                 static_cast<int>(random() % 160) - 120));
        expectFmtText(static_cast<double>(random() % 20000) / 9.80665 - 1000);
    }
}

TEST(ExactText, ReadsBackTheVeryBitsItWrote) {
    std::mt19937_64 random(17);
    const auto roundTrips = [](double value) {
        const std::string text = exactText(value);
        double back = 0;
        ASSERT_TRUE(readExact(text, back)) << text;
        // Many bit patterns are NaN, so the text has to bring back a NaN but not the same one.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(back)) << text;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(value))
                << text;
        }
    };
    // Any bit pattern; the doubles of floats, as a bot's tilt is; a sensor's arithmetic.
    for (int i = 0; i < 200'000; ++i) {
        roundTrips(std::bit_cast<double>(random()));
        roundTrips(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(random()))));
        roundTrips(static_cast<double>(random() % 20000) / 9.80665 - 1000);
    }
    for (const double value :
         {0.0, -0.0, 0.5, -1.0, 5e-324, 1.7976931348623157e308,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        roundTrips(value);
    }
    // A float's double is written as the float, where that is shorter.
    EXPECT_EQ(exactText(static_cast<double>(0.88f)), "0.88f");
    // Both 0.88 and 0.88f have the digits 0.88, so the f is what tells the two doubles apart. -0.5
    // is the same number in either type and needs none.
    EXPECT_EQ(exactText(0.88), "0.88");
    EXPECT_EQ(exactText(-0.5), "-0.5");
    double unused = 0;
    // The f belongs to a number: alone, doubled or after nan it is refused. So are hexadecimal, a
    // space in front and a value beyond the largest double.
    for (const char* text : {"", "f", "0.5ff", "1e999", "0x1p3", "nanf", " 1"}) {
        EXPECT_FALSE(readExact(text, unused)) << text;
    }
}

}  // namespace
}  // namespace pomelo::platform
