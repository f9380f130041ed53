#include "platform/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// {fmt}'s shortest float text (Dragonbox) works the same under every compiler we build with,
// where floating-point std::to_chars does not exist everywhere. Compiled formats and a fixed
// thousands separator keep its run-time format parser and std::locale out of the program.
#define FMT_HEADER_ONLY
#define FMT_STATIC_THOUSANDS_SEPARATOR ','
#include <fmt/compile.h>
#include <fmt/format.h>

namespace pomelo::platform {

namespace {

// A positive decimal number as its significant digits (no leading or trailing zeros) times
// ten to `exponent`, where `exponent` is that of the first digit.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// Reads {fmt}'s shortest text of a positive finite float, fixed ("0.025", "1000") or
// exponential ("1e-05", "1.5e+20").
DecimalDigits digitsOf(std::string_view text) {
    DecimalDigits out;
    int scale = 0;  // exponent written after 'e'
    const std::size_t e = text.find('e');
    if (e != std::string_view::npos) {
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                        scale);
        text = text.substr(0, e);
    }
    const std::size_t point = text.find('.');
    const int integerDigits =
        static_cast<int>(point == std::string_view::npos ? text.size() : point);
    int leadingZeros = 0;
    bool seenNonZero = false;
    for (const char c : text) {
        if (c == '.') continue;
        if (!seenNonZero && c == '0') {
            ++leadingZeros;
            continue;
        }
        seenNonZero = true;
        out.digits += c;
    }
    while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
    out.exponent = scale + integerDigits - 1 - leadingZeros;
    return out;
}

// The number laid out as std::to_chars lays out its shortest text: fixed or scientific,
// whichever is shorter, fixed when both are as long. Of texts equally long, the one nearest the
// value wins, so a whole number written in full shows its exact digits ("123456792", not
// "123456790"); a fixed text is never longer than fourteen digits, so the value fits in 64 bits.
std::string layOut(float value, const DecimalDigits& d) {
    const int count = static_cast<int>(d.digits.size());
    std::string scientific = d.digits.substr(0, 1);
    if (count > 1) scientific.append(".").append(d.digits, 1);
    scientific += d.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (d.exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    } else if (d.exponent + 1 >= count) {
        fixed = std::string(static_cast<std::size_t>(d.exponent + 1), '0');
        if (fixed.size() <= scientific.size())
            fixed = std::to_string(static_cast<std::uint64_t>(value));
    } else {
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        fixed = d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return scientific.size() < fixed.size() ? scientific : fixed;
}

// The grammar std::from_chars reads in its general format: an optional minus, digits with at
// most one point and at least one digit, and an optional exponent with at least one digit.
bool isDecimalNumber(std::string_view text) {
    std::size_t i = 0;
    const auto digitsFrom = [&text](std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissaDigits = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == text.size();
}

// The value of a plain decimal ("-0.4", "12.5", "3") with at most fifteen digits and no
// exponent, without strtod: its digits as an integer and ten to the number of decimals are
// both exact doubles, and one IEEE division rounds their quotient correctly, as strtod rounds
// the decimal itself, so the two agree to the bit. Anything else is left to strtod.
bool readPlainDecimal(std::string_view text, double& out) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;  // 10^15 < 2^53: every such integer is exact
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::int64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || ++count > kMostDigits) return false;
        digits = digits * 10 + (c - '0');
        if (point) ++decimals;
    }
    if (count == 0) return false;
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    out = negative ? -value : value;
    return true;
}

}  // namespace

std::string shortestText(float value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[32];
    const char* end = fmt::format_to(buffer, FMT_COMPILE("{}"), std::fabs(value));
    const std::string text =
        layOut(std::fabs(value), digitsOf(std::string_view(buffer, end - buffer)));
    return std::signbit(value) ? "-" + text : text;
}

NumberReading readNumber(std::string_view text, double& out) {
    if (!isDecimalNumber(text)) return NumberReading::notANumber;
    if (readPlainDecimal(text, out)) return NumberReading::ok;
    const std::string terminated(text);
    errno = 0;
    const double value = std::strtod(terminated.c_str(), nullptr);
    // A subnormal result is a number like any other; only overflow and underflow to zero are
    // out of range.
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return NumberReading::outOfRange;
    if (!std::isfinite(value)) return NumberReading::notANumber;
    out = value;
    return NumberReading::ok;
}

std::string exactText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[40];
    const char* end = fmt::format_to(buffer, FMT_COMPILE("{}"), value);
    std::string text(static_cast<const char*>(buffer), end);
    const auto single = static_cast<float>(value);
    if (static_cast<double>(single) == value) {
        // The float's digits read back as that float, not as this double: hence the "f".
        std::string shorter = shortestText(single) + "f";
        if (shorter.size() < text.size()) return shorter;
    }
    return text;
}

bool readExact(std::string_view text, double& out) {
    if (text == "nan" || text == "inf" || text == "-inf") {
        out = text == "nan" ? std::nan("") : text == "inf" ? HUGE_VAL : -HUGE_VAL;
        return true;
    }
    const bool single = !text.empty() && text.back() == 'f';
    if (single) text.remove_suffix(1);
    if (!isDecimalNumber(text)) return false;
    const std::string terminated(text);
    errno = 0;
    const double value = single ? static_cast<double>(std::strtof(terminated.c_str(), nullptr))
                                : std::strtod(terminated.c_str(), nullptr);
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string decimalText(std::int32_t value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, result.ptr};
}

}  // namespace pomelo::platform
