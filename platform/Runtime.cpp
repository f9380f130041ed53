/*
 * Builds the shared services in member order: the run loop needs clock_, the accelerometer
 * runLoop_.
 */
#include "platform/Runtime.h"

namespace pomelo::platform {

Runtime::Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<RandomSource> random)
    : clock_(std::move(clock)),
      random_(std::move(random)),
      runLoop_(*clock_),
      accelerometer_(runLoop_) {}

}  // namespace pomelo::platform
