#pragma once

// Which of the player's inputs steers the cloud: one rule for every front end, which only feeds
// it the inputs it has. The session owns the arbiter and installs it as the shared
// accelerometer's source; the accelerometer reads it when an update is due.
//
// Three kinds of input take their turns:
// - Held inputs: the tilt keys (Left or A, Right or D, kHeldTilt each way while held; both ways
//   or none is level) and, where fingers steer, a finger or the mouse held on the left or right
//   half of the screen. A held input steers while it is held; when the last one is let go,
//   whatever steered before it steers again at once.
// - Continuous inputs: a gamepad's left stick, a gamepad's motion sensor, the device's own motion
//   sensor (a phone's). They steer whenever nothing is held; among them, and among the timed
//   inputs below, the one used most recently steers. A sensor is used when it moves more than
//   kMotionNoise from where it was when last used, so that its noise never takes the tilt from
//   another input; its readings themselves are used raw, with no dead zone. A stick is used
//   when it leaves its dead zone (a stick at rest drifts), and scales from zero past it.
// - Timed inputs: the script's tilt commands, a recording (--tilt-file) and the bot. A script's
//   tilt is used at the instant its command runs, a recording's sample at the instant it takes
//   effect; at one instant, a sample takes effect before anything else happens. Between two
//   accelerometer updates the latest use wins, on every front end alike. The bot steers from
//   the start, until a person uses any input: then it gives way for good (see onPersonTookOver).
//
// Fingers steer only where the device's motion sensor has never given a reading (a desktop
// browser, motion permission refused), and then only a finger whose press did not begin on a
// shown button. Where the sensor is live, a finger presses buttons and nothing else.
//
// Until anything is used, the device lies level. Uses are stamped on the session's clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Accelerometer.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"
#include "platform/launch/RecordedTilt.h"

namespace pomelo::platform {

enum class TiltKey { leftArrow, a, rightArrow, d };

// A pointer as a front end numbers it: a finger's identifier, or kMousePointer.
using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

// What steers at one instant.
enum class Steering { level, held, stick, padMotion, deviceMotion, script, recording, bot };

class TiltArbiter final : public TiltSource {
  public:
    static constexpr double kHeldTilt = 0.5;
    static constexpr double kStickDeadZone = 0.15;
    static constexpr double kMotionNoise = 0.05;

    // `clock` is the session's, read to stamp each use; not owned.
    explicit TiltArbiter(const Clock& clock) : clock_(clock) {}

    // A key went down or up; repeats of a held key are not changes and should not be passed.
    void setKey(TiltKey key, bool down);
    // A pointer went down at `p` (window points); `onButton` says whether a shown button lies
    // there. Whether it steers is this class's rule (see above).
    void pointerDown(PointerId pointer, Point p, bool onButton);
    void pointerMoved(PointerId pointer, Point p);
    void pointerUp(PointerId pointer);
    // Everything held is let go: the front end lost the keyboard or the pointers, and their
    // releases will not arrive.
    void releaseHeld();

    // The left stick's sideways position, -1 to 1.
    void setStick(double position);
    // A gamepad's motion sensor, sideways, in g, positive towards the right.
    void setPadMotion(double x);
    // A reading of the device's own motion sensor, in g (see Acceleration); only finite
    // readings are readings.
    void setDeviceMotion(const Acceleration& sample);
    bool fingersSteer() const { return !deviceMotion_; }

    // The script's tilt command ran.
    void scriptTilted(double x);
    // Not owned; its sample times are on the session's clock.
    void setRecording(const RecordedTilt* recording) { recording_ = recording; }
    // Not owned: the bot's tilt, which steers until a person takes over. Null for none.
    void setBot(TiltSource* bot) { bot_ = bot; }
    bool botSteers() const { return bot_ != nullptr; }
    // A person used an input, here (a key or a finger goes down, a stick or a sensor moves) or
    // elsewhere (a tap, a focus key): the bot gives way for good, and the listener is told once.
    void personTookOver();
    void onPersonTookOver(std::function<void()> listener) { personTookOver_ = std::move(listener); }

    // What steers at `now`.
    Steering steering(Nanoseconds now) const;
    Acceleration currentTilt(Nanoseconds now) override;
    // How many times the accelerometer has read the tilt: one per update delivered.
    std::int64_t readCount() const { return readCount_; }

    // When an input was last used; `order` breaks ties at one instant, in the order the uses
    // arrived (a recording's sample, which takes effect first at its instant, has order 0).
    struct Use {
        Nanoseconds at = 0;
        std::uint64_t order = 0;
    };

  private:
    struct Motion {
        double x = 0;
        double anchor = 0;  // where it was when last used
    };
    struct HeldPointer {
        PointerId pointer;
        bool onRight;  // which half of the screen it lies on
    };

    // Stamps a use of `input` now; the latest use is what steers among the timed and
    // continuous inputs.
    Use use(Steering input);
    bool anythingUsed() const;
    bool anythingHeld() const;
    double heldX() const;
    HeldPointer* findHeld(PointerId pointer);
    // Whether a reading moved `motion` from its anchor; the first reading only sets the anchor.
    bool moved(std::optional<Motion>& motion, double x);

    const Clock& clock_;
    std::uint64_t uses_ = 0;
    bool keys_[4] = {false, false, false, false};
    bool keyHeld_ = false;  // any of keys_
    // Fingers (and the mouse) held where fingers steer, each once: a few at most.
    std::vector<HeldPointer> pointersHeld_;
    double stick_ = 0;
    std::optional<Use> stickUsed_;
    std::optional<Motion> padMotion_;
    std::optional<Use> padMotionUsed_;
    std::optional<Motion> deviceMotion_;
    Acceleration deviceReading_;
    std::optional<Use> deviceMotionUsed_;
    double script_ = 0;
    std::optional<Use> scriptUsed_;
    // The latest of the uses above, and whose it was.
    std::optional<Use> latestUse_;
    Steering latestUsed_ = Steering::level;
    const RecordedTilt* recording_ = nullptr;
    TiltSource* bot_ = nullptr;
    std::function<void()> personTookOver_;
    std::int64_t readCount_ = 0;
};

}  // namespace pomelo::platform
