#include "platform/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

// {fmt}'s Dragonbox finds the shortest digits of a float or a double the same way under every
// compiler we build with, where floating-point std::to_chars does not exist everywhere. Only the
// digits are taken from it, and laid out here: its own writing of them, which is most of its
// code in the program (8 KB of the browser game's wasm), stays out.
#define FMT_HEADER_ONLY
#include <fmt/format.h>

namespace pomelo::platform {

namespace {

// A positive number's shortest digits, as Dragonbox finds them, times ten to `exponent`, where
// `exponent` is that of the first digit.
struct DecimalDigits {
    char digits[20];  // a double's shortest digits are at most seventeen
    int count = 0;
    int exponent = 0;
};

template <typename Number>
DecimalDigits digitsOf(Number value) {
    const auto decimal = fmt::detail::dragonbox::to_decimal(value);
    DecimalDigits out;
    const char* end =
        std::to_chars(out.digits, out.digits + sizeof(out.digits), decimal.significand).ptr;
    out.count = static_cast<int>(end - out.digits);
    out.exponent = decimal.exponent + out.count - 1;
    return out;
}

// "1.5e+20", "1e-05": the digits with a point after the first, and the exponent with at least
// two digits.
char* writeScientific(const DecimalDigits& d, char* out) {
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = '.';
        out = std::copy(d.digits + 1, d.digits + d.count, out);
    }
    *out++ = 'e';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 3, magnitude).ptr;
}

// "0.025", "12.5", "1500": the digits, padded with zeros on either side of the point.
char* writeFixed(const DecimalDigits& d, char* out) {
    if (d.exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -d.exponent - 1, '0');
        return std::copy(d.digits, d.digits + d.count, out);
    }
    if (d.exponent + 1 >= d.count) {
        out = std::copy(d.digits, d.digits + d.count, out);
        return std::fill_n(out, d.exponent + 1 - d.count, '0');
    }
    out = std::copy(d.digits, d.digits + d.exponent + 1, out);
    *out++ = '.';
    return std::copy(d.digits + d.exponent + 1, d.digits + d.count, out);
}

// The number laid out as std::to_chars lays out its shortest text: fixed or scientific,
// whichever is shorter, fixed when both are as long. Of texts equally long, the one nearest the
// value wins, so a whole number written in full shows its exact digits ("123456792", not
// "123456790"); a fixed text is never longer than fourteen digits, so the value fits in 64 bits.
char* layOutShortest(float value, char* out) {
    const DecimalDigits d = digitsOf(value);
    // A float's exponent is at most 45 either way: two digits.
    const int scientificLength = d.count + (d.count > 1 ? 1 : 0) + 4;
    const bool whole = d.exponent + 1 >= d.count;
    const int fixedLength = d.exponent < 0 ? d.count + 1 - d.exponent
                            : whole        ? d.exponent + 1
                                           : d.count + 1;
    if (scientificLength < fixedLength) return writeScientific(d, out);
    if (whole) return std::to_chars(out, out + fixedLength, static_cast<std::uint64_t>(value)).ptr;
    return writeFixed(d, out);
}

// The number laid out as {fmt}'s "{}" lays out its shortest text: fixed from 1e-4 up to 1e16,
// scientific outside.
char* layOutAsFmt(double value, char* out) {
    const DecimalDigits d = digitsOf(value);
    if (d.exponent < -4 || d.exponent >= 16) return writeScientific(d, out);
    return writeFixed(d, out);
}

// The value of `digits`, when they are one or more decimal digits making at most `limit`.
std::optional<std::uint64_t> readMagnitude(std::string_view digits, std::uint64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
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
    char text[24];
    char* out = text;
    if (std::signbit(value)) *out++ = '-';
    return {text, layOutShortest(std::fabs(value), out)};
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
    char buffer[32];
    char* out = buffer;
    if (std::signbit(value)) *out++ = '-';
    std::string text(buffer, layOutAsFmt(std::fabs(value), out));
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

template <typename Integer>
std::optional<Integer> readInteger(std::string_view text) {
    const bool negative = std::is_signed_v<Integer> && !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    // A negative number may be one further from zero than the largest positive one.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()) + (negative ? 1 : 0);
    const std::optional<std::uint64_t> magnitude = readMagnitude(text, limit);
    if (!magnitude) return std::nullopt;
    return static_cast<Integer>(negative ? 0 - *magnitude : *magnitude);
}

template std::optional<int> readInteger(std::string_view text);
template std::optional<std::int64_t> readInteger(std::string_view text);
template std::optional<std::uint64_t> readInteger(std::string_view text);

std::string decimalText(std::int32_t value) {
    char buffer[12];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return {buffer, result.ptr};
}

}  // namespace pomelo::platform
