// The browser game's strtod and strtof, in place of the C library's (see DecimalReading.h):
// the same numbers, ERANGE where the result is an infinity or a zero for a number that is not.
#include <cerrno>
#include <cstdlib>

#include "platform/web/DecimalReading.h"

namespace {

template <pomelo::platform::web::DecimalWidth width>
double read(const char* text, char** end) {
    const auto reading = pomelo::platform::web::readDecimal(text, width);
    if (end) *end = const_cast<char*>(reading.end);
    if (reading.outOfRange) errno = ERANGE;
    return reading.value;
}

}  // namespace

extern "C" double strtod(const char* text, char** end) {
    return read<pomelo::platform::web::DecimalWidth::twice>(text, end);
}

extern "C" float strtof(const char* text, char** end) {
    return static_cast<float>(read<pomelo::platform::web::DecimalWidth::single>(text, end));
}

// libc++'s std::stold names it, and the C library's own would come with it, long-double
// arithmetic and all. The game reads no long double.
extern "C" long double strtold(const char*, char**) {
    std::abort();
}
