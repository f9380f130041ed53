#pragma once

// The headless front end's side of the contract (platform/launch/FrontEnd.h): simulated time,
// wherever the game's last step took it, and no picture.

#include "platform/launch/FrontEnd.h"

namespace pomelo::platform::headless {

class SimulatedFrontEnd final : public FrontEnd {
  public:
    Nanoseconds now() const override { return now_; }
    void present(const DrawList&) override {}

    void setNow(Nanoseconds now) { now_ = now; }

  private:
    Nanoseconds now_ = 0;
};

}  // namespace pomelo::platform::headless
