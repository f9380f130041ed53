#pragma once

// The platform services one running application shares: its clock and run loop, the one shared
// accelerometer, the random source, the key window and the event log. Front ends and tests make
// one and pass it to what needs it; nothing here is a global.

#include <memory>
#include <string>

#include "platform/Accelerometer.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "platform/RunLoop.h"

namespace pomelo::platform {

class EventLog;
class Window;

class Runtime {
  public:
    Runtime(std::unique_ptr<Clock> clock, std::unique_ptr<RandomSource> random);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const Clock& clock() const { return *clock_; }
    RunLoop& runLoop() { return runLoop_; }
    const RunLoop& runLoop() const { return runLoop_; }
    Accelerometer& sharedAccelerometer() { return accelerometer_; }
    const Accelerometer& sharedAccelerometer() const { return accelerometer_; }
    RandomSource& random() { return *random_; }

    Window* keyWindow() const { return keyWindow_; }
    void setKeyWindow(Window* window) { keyWindow_ = window; }

    // How the player steers and presses buttons on this front end, in a few sentences for the
    // player ("Hold Left or A to tilt left..."), for the application's own help; set by the
    // front end, empty when it says nothing.
    const std::string& controlsDescription() const { return controls_; }
    void setControlsDescription(std::string text) { controls_ = std::move(text); }

    // Where events are logged as JSON lines; null when nothing is logged.
    EventLog* eventLog() const { return eventLog_; }
    void setEventLog(EventLog* log) { eventLog_ = log; }

  private:
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<RandomSource> random_;
    RunLoop runLoop_;
    Accelerometer accelerometer_;
    Window* keyWindow_ = nullptr;
    EventLog* eventLog_ = nullptr;
    std::string controls_;
};

}  // namespace pomelo::platform
