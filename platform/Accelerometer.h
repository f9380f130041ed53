#pragma once

// The device's one shared accelerometer. It delivers a sample to its delegate on the run loop,
// once per update interval, from the tilt source installed in it (a session installs its
// arbiter of the player's inputs: keys, fingers, sticks, sensors, recordings, scripts, a bot).
// Until it has a delegate it delivers nothing.

#include <memory>
#include <optional>

#include "platform/RunLoop.h"

namespace pomelo::platform {

class Accelerometer;

// One reading, in units of standard gravity; x is positive towards the right edge of the device
// held upright.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    Nanoseconds timestamp = 0;
};

class AccelerometerDelegate {
  public:
    virtual void accelerometerDidAccelerate(Accelerometer& accelerometer,
                                            const Acceleration& acceleration) = 0;

    virtual ~AccelerometerDelegate() = default;
};

// The latest reading of a front end's input, sampled when an update is due.
class TiltSource {
  public:
    virtual ~TiltSource() = default;
    virtual Acceleration currentTilt(Nanoseconds now) = 0;
};

// A device lying flat: the source in use when a front end provides none.
class LevelTilt final : public TiltSource {
  public:
    Acceleration currentTilt(Nanoseconds now) override { return {0, 0, -1, now}; }
};

// A tilt that holds whatever x it was last given, for tests and bots that set it by hand.
class SettableTilt final : public TiltSource {
  public:
    void setX(double x) { x_ = x; }
    double x() const { return x_; }
    Acceleration currentTilt(Nanoseconds now) override { return {x_, 0, -1, now}; }

  private:
    double x_ = 0;
};

class Accelerometer {
  public:
    static constexpr double kDefaultUpdateInterval = 0.1;

    explicit Accelerometer(RunLoop& runLoop) : runLoop_(runLoop) {}
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;

    // Seconds between updates. Setting the interval it already has keeps the update grid.
    void setUpdateInterval(double seconds);
    double updateInterval() const { return updateInterval_; }

    // The delegate is not owned. A null delegate stops the updates.
    void setDelegate(AccelerometerDelegate* delegate);
    AccelerometerDelegate* delegate() const { return delegate_; }
    // When a delegate was last set (the same one again counts), on the run loop's clock.
    std::optional<Nanoseconds> delegateSetAt() const { return delegateSetAt_; }

    // The source is not owned; null means a device lying flat.
    void setTiltSource(TiltSource* source) { source_ = source; }
    TiltSource* tiltSource() const { return source_; }

  private:
    void restartUpdates();
    void deliverUpdate(Nanoseconds now);

    RunLoop& runLoop_;
    double updateInterval_ = kDefaultUpdateInterval;
    AccelerometerDelegate* delegate_ = nullptr;
    std::optional<Nanoseconds> delegateSetAt_;
    TiltSource* source_ = nullptr;
    LevelTilt level_;
    std::weak_ptr<Timer> updates_;
};

}  // namespace pomelo::platform
