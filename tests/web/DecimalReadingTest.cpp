// The browser's reader of decimal numbers against the C library's strtod and strtof (glibc's
// here, correctly rounded as musl's is): the same bits, the same end, the same range errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/web/DecimalReading.h"

namespace pomelo::platform::web {
namespace {

template <typename Float>
void expectAsTheLibraryReads(const std::string& text) {
    constexpr bool single = sizeof(Float) == 4;
    char* libraryEnd = nullptr;
    errno = 0;
    const Float expected = single ? static_cast<Float>(std::strtof(text.c_str(), &libraryEnd))
                                  : static_cast<Float>(std::strtod(text.c_str(), &libraryEnd));
    const bool libraryOutOfRange = errno == ERANGE && (expected == 0 || std::isinf(expected));
    const DecimalReading read =
        readDecimal(text.c_str(), single ? DecimalWidth::single : DecimalWidth::twice);
    const auto value = static_cast<Float>(read.value);
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
        << (single ? "strtof " : "strtod ") << text << ": " << value << " against " << expected;
    EXPECT_EQ(read.end - text.c_str(), libraryEnd - text.c_str()) << text;
    EXPECT_EQ(read.outOfRange, libraryOutOfRange) << text;
}

void expectBothAsTheLibraryReads(const std::string& text) {
    expectAsTheLibraryReads<double>(text);
    expectAsTheLibraryReads<float>(text);
}

TEST(DecimalReading, ReadsWhatTheGameWritesAndTheHardCasesAsStrtodDoes) {
    const char* cases[] = {
        "0",
        "-0",
        "0.0",
        "1",
        "-1",
        "0.1",
        "0.2",
        "0.3",
        "-0.25",
        "1.5",
        "9.81",
        "-9.80665",
        "100",
        "0.01",
        "1e3",
        "1E-3",
        "1e+3",
        "12.5e-1",
        ".5",
        "5.",
        "007",
        "0.000123",
        "123456789012345678901234567890",
        "3.14159265358979323846264338327950288",
        // Halfway between two doubles, and just either side: ties go to the even one.
        "9007199254740993",
        "9007199254740992.5",
        "9007199254740993.0000000000000000001",
        "9007199254740994.9999999999999999999",
        "9007199254740995",
        "1.00000005960464477539062500",
        "1.000000059604644775390625001",
        "1.00000017881393432617187499",
        "1.000000178813934326171875",
        "16777217",
        "16777219",
        "33554435",
        // The edges of the range: the largest, the smallest normal and subnormal, and past them.
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1.797693134862315807937289714053e308",
        "1.7976931348623157081e308",
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.47032822920623272e-324",
        "1e-324",
        "3e-324",
        "5e-324",
        "1e-400",
        "1e309",
        "1e400",
        "-1e400",
        "-1e-400",
        "3.4028234663852886e38",
        "3.4028235677973366e38",
        "3.4028235677973367e38",
        "3.5e38",
        "1.17549435e-38",
        "1.4012984643e-45",
        "7.006492321624085e-46",
        "7.1e-46",
        "1e-46",
        "0e999999999999",
        "1e-99999999999999",
        "1e99999999999999",
        "0.0000e-5",
        "2.225073858507201136057409796709131975934819546351645648e-308",
        "0.500000000000000166533453693773481063544750213623046875",
        "3.518437208883201171875e13",
        "62.5364939768271845828",
        "8.10109172351e-10",
        "1.1920928955078125e-07",
        "6.103515625e-05",
        "4.4501477170144023e-308",
        // Where a number ends, and text that holds none.
        "  42",
        "\t\n-7",
        "1.2.3",
        "1e",
        "1e+",
        "1e-x",
        "2E5E",
        "12abc",
        "-",
        "+",
        ".",
        "-.e1",
        "",
        "abc",
        "+.5",
        "- 5",
    };
    for (const char* text : cases) expectBothAsTheLibraryReads(text);
    std::string longDigits(800, '9');
    expectBothAsTheLibraryReads(longDigits);
    expectBothAsTheLibraryReads("0." + std::string(400, '0') + "17");
    expectBothAsTheLibraryReads("1" + std::string(330, '0'));
}

// Random numbers as the game writes them (a few digits) and as a script may give them (many
// digits, any exponent), and values a step either side of every kind of edge.
TEST(DecimalReading, ReadsRandomNumbersAsStrtodDoes) {
    std::mt19937_64 random(20261218);
    const auto digits = [&random](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text.push_back(static_cast<char>('0' + random() % 10));
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        const int whole = static_cast<int>(random() % 25);
        const int fraction = static_cast<int>(random() % 25);
        std::string text = (random() % 2 ? "-" : "") + digits(whole);
        if (fraction > 0 || whole == 0) text += "." + digits(fraction + (whole == 0 ? 1 : 0));
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        expectBothAsTheLibraryReads(text);
    }
    for (int i = 0; i < 5000; ++i) {
        // A double's or a float's exact value, its neighbours' halfway points, and near them.
        std::uint64_t bits = random();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        char text[64];
        for (const double shown : {value, std::nextafter(value, 0.0)}) {
            std::snprintf(text, sizeof text, "%.17g", shown);
            expectBothAsTheLibraryReads(text);
            // Exact in x86's 64-bit-mantissa long double, where these tests run.
            const long double between =
                (static_cast<long double>(shown) + std::nextafter(shown, INFINITY)) / 2;
            std::snprintf(text, sizeof text, "%.40Lg", between);
            expectBothAsTheLibraryReads(text);
        }
        const auto single = static_cast<float>(value);
        if (!std::isfinite(single)) continue;
        const double halfway =
            (static_cast<double>(single) + static_cast<double>(std::nextafter(single, INFINITY))) /
            2;
        std::snprintf(text, sizeof text, "%.40g", halfway);
        expectBothAsTheLibraryReads(text);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(single));
        expectBothAsTheLibraryReads(text);
    }
}

}  // namespace
}  // namespace pomelo::platform::web
