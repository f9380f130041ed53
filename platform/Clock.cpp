/*
 * Measures time on the steady clock from a reading taken at construction, so changes to the
 * system's wall time do not move it.
 */
#include "platform/Clock.h"

#include <chrono>

namespace pomelo::platform {

namespace {
Nanoseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

MonotonicClock::MonotonicClock() : origin_(steadyNow()) {}

Nanoseconds MonotonicClock::now() const {
    return steadyNow() - origin_;
}

}  // namespace pomelo::platform
