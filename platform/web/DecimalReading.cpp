/*
 * Parses text into decimal digits and a power of ten, then finds the nearest binary value in three
 * tiers. Numbers far out of range are settled by their magnitude alone; short ones with a small
 * power of ten take a single floating-point operation. The rest start from an approximate guess,
 * which is moved one representable value at a time until big-integer comparisons show that it is
 * the nearest. Those comparisons use no floating-point arithmetic, so the guess affects only the
 * number of steps, not the result. Nothing is shared between calls.
 */
#include "platform/web/DecimalReading.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace pomelo::platform::web {

namespace {

// A non-negative integer of any size, in 32-bit limbs from the lowest: what the exact
// comparisons below need, and nothing more.
class BigNumber {
  public:
    explicit BigNumber(std::uint64_t value) {
        limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
        trim();
    }

    // Replaces the number by number * factor + addend. The carry cannot overflow: (2^32 - 1) *
    // (2^32 - 1) + (2^32 - 1) still fits 64 bits. Zero has no limbs, so the addend becomes the
    // first one, which is how a digit string is built up from BigNumber(0).
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiplyByPowerOfFive(int exponent) {
        // The largest power of five that fits a limb; 5^14 does not. The remainder below is at
        // most 5^12, so it fits as well.
        constexpr std::uint32_t kFiveToThe13 = 1220703125;
        for (; exponent >= 13; exponent -= 13) multiplyAdd(kFiveToThe13, 0);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) rest *= 5;
        multiplyAdd(rest, 0);
    }

    void shiftLeft(int bits) {
        if (limbs_.empty()) return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        const std::size_t size = limbs_.size();
        // One limb more than the whole-limb shift, for the bits pushed out of the top; trim()
        // drops it when it stays zero.
        limbs_.resize(size + whole + 1, 0);
        // From the top down, each limb's two halves land above where it was read.
        for (std::size_t i = size; i-- > 0;) {
            const std::uint64_t wide = std::uint64_t{limbs_[i]} << part;
            limbs_[i + whole + 1] |= static_cast<std::uint32_t>(wide >> 32);
            limbs_[i + whole] = static_cast<std::uint32_t>(wide);
        }
        // The low limbs still hold the old value here and must be cleared.
        for (std::size_t i = 0; i < whole; ++i) limbs_[i] = 0;
        trim();
    }

    // Comparing sizes first is valid only because trim() leaves no zero limb on top: more limbs
    // then means a larger number.
    friend int compare(const BigNumber& a, const BigNumber& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    // Lowest limb first, the last one never zero; empty stands for zero.
    std::vector<std::uint32_t> limbs_;
};

// The decimal number as digits (no leading or trailing zeros) times ten to the exponent.
struct Decimal {
    // Empty for zero. "1200" is held as "12" with exponent 2, "0.05" as "5" with exponent -2.
    std::string digits;
    int exponent = 0;
};

// A positive finite value of Float as mantissa times two to the exponent, as IEEE 754 holds it.
template <typename Float>
void split(Float value, std::uint64_t& mantissa, int& exponent) {
    constexpr int kDigits = std::numeric_limits<Float>::digits;
    // The exponent of the lowest mantissa bit in subnormals: -1074 for double, -149 for float.
    constexpr int kLowest = std::numeric_limits<Float>::min_exponent - kDigits;
    using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int field = static_cast<int>(bits >> (kDigits - 1)) & (sizeof(Float) == 8 ? 0x7ff : 0xff);
    mantissa = bits & ((Bits{1} << (kDigits - 1)) - 1);
    // Zero and subnormals have no implied leading bit and share the exponent of the smallest
    // normals. Zero thus gives mantissa 0, which nearest() relies on when it steps down to it.
    if (field == 0) {
        exponent = kLowest;
    } else {
        mantissa |= std::uint64_t{1} << (kDigits - 1);
        exponent = field - 1 + kLowest;
    }
}

// Whether the decimal is above (1), at (0) or below (-1) the point halfway between `value` and
// the next Float up.
template <typename Float>
int compareWithHalfwayAbove(const Decimal& decimal, const BigNumber& digits, Float value) {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    split(value, mantissa, exponent);
    BigNumber exact = digits;
    // The midpoint between m * 2^e and (m + 1) * 2^e is (2m + 1) * 2^(e - 1).
    BigNumber halfway(2 * mantissa + 1);
    const int twos = exponent - 1;
    // Both sides must stay integers, so a negative power of ten or two is moved to the other side
    // as a multiplication. Ten to the n is applied as 5^n and a shift by n.
    if (decimal.exponent >= 0) {
        exact.multiplyByPowerOfFive(decimal.exponent);
        exact.shiftLeft(decimal.exponent);
    } else {
        halfway.multiplyByPowerOfFive(-decimal.exponent);
        halfway.shiftLeft(-decimal.exponent);
    }
    if (twos >= 0) {
        halfway.shiftLeft(twos);
    } else {
        exact.shiftLeft(-twos);
    }
    return compare(exact, halfway);
}

template <typename Float>
bool hasEvenMantissa(Float value) {
    std::uint64_t mantissa = 0;
    int exponent = 0;
    split(value, mantissa, exponent);
    return mantissa % 2 == 0;
}

// Near the decimal, by a few roundings: the first 19 digits scaled by powers of ten.
double estimate(const Decimal& decimal) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Nineteen digits always fit 64 bits. Each digit left out raises the exponent by one: 25
    // digits with exponent 0 are read as 19 with exponent 6.
    const std::size_t used = decimal.digits.size() < 19 ? decimal.digits.size() : 19;
    std::uint64_t leading = 0;
    for (std::size_t i = 0; i < used; ++i) leading = leading * 10 + (decimal.digits[i] - '0');
    int exponent = decimal.exponent + static_cast<int>(decimal.digits.size() - used);
    auto value = static_cast<double>(leading);
    for (; exponent > 22; exponent -= 22) value *= 1e22;
    for (; exponent < -22; exponent += 22) value /= 1e22;
    return exponent >= 0 ? value * kPowers[exponent] : value / kPowers[-exponent];
}

// The Float nearest to the decimal, ties to even, from a first guess a few steps away.
template <typename Float>
Float nearest(const Decimal& decimal) {
    constexpr Float kInfinity = std::numeric_limits<Float>::infinity();
    const BigNumber digits = [&decimal] {
        BigNumber number(0);
        for (const char digit : decimal.digits)
            number.multiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
        return number;
    }();
    auto value = static_cast<Float>(estimate(decimal));
    // The comparison needs a finite value; the loop steps back up to infinity if the decimal calls
    // for it.
    if (value == kInfinity) value = std::numeric_limits<Float>::max();
    for (;;) {
        const int above = compareWithHalfwayAbove(decimal, digits, value);
        // On a tie the even neighbour wins. The largest Float has an odd mantissa, so a decimal
        // exactly halfway past it becomes infinity.
        if (above > 0 || (above == 0 && !hasEvenMantissa(value))) {
            value = std::nextafter(value, kInfinity);
            if (value == kInfinity) return value;
            continue;
        }
        // The decimal is not zero here, but it may round to zero, and there is nothing below to
        // try.
        if (value == 0) return value;
        const Float below = std::nextafter(value, Float{0});
        const int atBelow = compareWithHalfwayAbove(decimal, digits, below);
        // Of two neighbours exactly one is even, so this step and the one above cannot undo each
        // other forever.
        if (atBelow < 0 || (atBelow == 0 && hasEvenMantissa(below))) {
            value = below;
            continue;
        }
        return value;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The exact value where one rounding gives it: few enough digits and a small enough power of
// ten that both are exact in Float, whose one multiplication or division then rounds correctly.
template <typename Float>
bool readExactly(const Decimal& decimal, Float& out) {
    constexpr int kDigits = std::numeric_limits<Float>::digits10;
    // The last powers of ten exact in each type: 5^22 fits 53 bits and 5^10 fits 24, the twos
    // going into the exponent.
    constexpr int kLargestPower = sizeof(Float) == 8 ? 22 : 10;
    if (static_cast<int>(decimal.digits.size()) > kDigits || decimal.exponent > kLargestPower ||
        decimal.exponent < -kLargestPower) {
        return false;
    }
    std::uint64_t whole = 0;
    for (const char digit : decimal.digits) whole = whole * 10 + (digit - '0');
    Float power = 1;
    for (int i = decimal.exponent < 0 ? -decimal.exponent : decimal.exponent; i > 0; --i)
        power *= 10;
    const auto value = static_cast<Float>(whole);
    out = decimal.exponent < 0 ? value / power : value * power;
    return true;
}

template <typename Float>
void convert(const Decimal& decimal, bool negative, DecimalReading& reading) {
    // Past these, the number is beyond the largest Float, or nearer zero than half the least.
    constexpr int kAbove = std::numeric_limits<Float>::max_exponent10 + 1;
    // -325 for double and -46 for float.
    constexpr int kBelow =
        std::numeric_limits<Float>::min_exponent10 - std::numeric_limits<Float>::digits10 - 3;
    Float value = 0;
    // The number lies from 10^(magnitude - 1) up to, but not including, 10^magnitude. The sum is
    // taken in long long because the exponent alone can be near the limit of int.
    const long long magnitude = static_cast<long long>(decimal.digits.size()) + decimal.exponent;
    if (decimal.digits.empty()) {
        value = 0;
    } else if (magnitude > kAbove) {
        value = std::numeric_limits<Float>::infinity();
    } else if (magnitude < kBelow) {
        value = 0;
    } else if (!readExactly(decimal, value)) {
        value = nearest<Float>(decimal);
    }
    // A written zero is in range, even as "0e999", and so is a subnormal result that is not zero.
    reading.outOfRange = !decimal.digits.empty() && (value == 0 || std::isinf(value));
    // Applied after rounding, which is symmetric about zero; "-0" gives negative zero.
    reading.value = negative ? -value : value;
}

}  // namespace

DecimalReading readDecimal(const char* text, DecimalWidth width) {
    DecimalReading reading;
    reading.end = text;
    const char* at = text;
    while (isSpace(*at)) ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;

    Decimal decimal;
    long long exponent = 0;
    bool anyDigit = false;
    bool afterPoint = false;
    // Zeros are held back until a nonzero digit follows, so those at the end go into the exponent
    // instead. "1.050" counts three places, then gives one back: digits "105", exponent -2.
    int trailingZeros = 0;
    for (;; ++at) {
        if (*at == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!isDigit(*at)) break;
        anyDigit = true;
        if (afterPoint) --exponent;
        if (*at == '0') {
            if (!decimal.digits.empty()) ++trailingZeros;
            continue;
        }
        decimal.digits.append(static_cast<std::size_t>(trailingZeros), '0');
        trailingZeros = 0;
        decimal.digits.push_back(*at);
    }
    // A lone sign or point is not a number, and end stays at the start of the text, before any
    // white space.
    if (!anyDigit) return reading;
    exponent += trailingZeros;
    if (*at == 'e' || *at == 'E') {
        const char* sign = at + 1;
        const char* digit = *sign == '+' || *sign == '-' ? sign + 1 : sign;
        // Without a digit after it, the "e" is not part of the number: "1e+" reads as 1 and ends
        // at the "e".
        if (isDigit(*digit)) {
            long long written = 0;
            for (; isDigit(*digit); ++digit) {
                // Stops growing before it can overflow, while the loop still passes over the
                // remaining digits so that end is right.
                if (written < 1'000'000'000) written = written * 10 + (*digit - '0');
            }
            exponent += *sign == '-' ? -written : written;
            at = digit;
        }
    }
    reading.end = at;
    // Far enough out that any number of such digits is out of range either way.
    constexpr long long kFar = 2'000'000'000;
    decimal.exponent = static_cast<int>(exponent > kFar    ? kFar
                                        : exponent < -kFar ? -kFar
                                                           : exponent);
    // Rounds straight to float; going through a rounded double could round twice and miss the
    // nearest.
    if (width == DecimalWidth::single) {
        convert<float>(decimal, negative, reading);
    } else {
        convert<double>(decimal, negative, reading);
    }
    return reading;
}

}  // namespace pomelo::platform::web
