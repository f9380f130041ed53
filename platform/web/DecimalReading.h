// Decimal numbers read as strtod and strtof read them, correctly rounded, without the C
// library's reader: in the browser that reader does its arithmetic in 128-bit long doubles in
// software, a sixth of the game's download. LibcDecimal.cpp puts this reader in its place there.
//
// It reads what the game's numbers are (platform/NumberText.cpp checks them first): leading
// white space, an optional sign, digits with at most one point, and an optional exponent. For
// those, value, end and out of range are strtod's and strtof's to the bit: round to nearest,
// ties to even, subnormals included. It does not read hexadecimal numbers, "inf" or "nan":
// those read as no number at all.
#pragma once

namespace pomelo::platform::web {

enum class DecimalWidth { single, twice };

struct DecimalReading {
    double value = 0;           // for DecimalWidth::single, a float's value
    const char* end = nullptr;  // just past the number; the text itself where there is none
    bool outOfRange = false;    // too large for the type (an infinity), or too small (a zero)
};

DecimalReading readDecimal(const char* text, DecimalWidth width);

}  // namespace pomelo::platform::web
