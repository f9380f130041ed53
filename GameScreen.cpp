#include "GameScreen.h"

#include <cmath>

#include "BannerStrip.h"
#include "platform/NumberText.h"

namespace pomelo {

using platform::Point;

GameScreen::GameScreen(platform::Runtime& runtime, const GameLevel& level)
    : runtime_(runtime), level_(level) {}

GameScreen::~GameScreen() {
    // The accelerometer and the run loop outlive screens; leave neither pointing at this one.
    if (auto timer = t_.lock()) timer->invalidate();
    platform::Accelerometer& accelerometer = runtime_.sharedAccelerometer();
    if (accelerometer.delegate() == this) accelerometer.setDelegate(nullptr);
}

void GameScreen::viewDidLoad() {
    ViewController::viewDidLoad();
    banana_->setHidden(true);
    banana2_->setHidden(true);
    installBannerStrip(*this, bannerView_);
}

void GameScreen::tapStart() {
    t_ = runtime_.runLoop().scheduleRepeating(platform::nanosecondsFromSeconds(kTickInterval),
                                              [this] { move(); });
    x_ = static_cast<std::int32_t>(runtime_.random().next() & kFirstFallMask);
    x1_ = static_cast<std::int32_t>(runtime_.random().next() & kFirstFallMask);
    platform::Accelerometer& accelerometer = runtime_.sharedAccelerometer();
    accelerometer.setUpdateInterval(kAccelerometerInterval);
    accelerometer.setDelegate(this);
    label2_->setText("3");
    mainInt2_ = kStartingLives;
    start_->setHidden(true);
    tickCount_ = 0;
    if (observer_) observer_->gameDidStart(*this);
}

void GameScreen::move() {
    ++tickCount_;
    fall(FallingObject::banana);
    fall(FallingObject::banana2);

    // A catch respawns the object at once, so one contact counts once. Both tests run every
    // tick: catching both scores first, then costs the life.
    if (platform::rectsIntersect(cloud_->frame(), banana_->frame())) {
        respawn(FallingObject::banana, RespawnCause::catchByCloud);
        ++mainInt_;
        label_->setText(platform::decimalText(mainInt_));
        if (observer_) observer_->objectWasCaught(*this, FallingObject::banana);
    }
    if (platform::rectsIntersect(cloud_->frame(), banana2_->frame())) {
        respawn(FallingObject::banana2, RespawnCause::catchByCloud);
        --mainInt2_;
        if (observer_) observer_->objectWasCaught(*this, FallingObject::banana2);
        UpdateINT();
    }
}

void GameScreen::fall(FallingObject object) {
    const bool isBanana = object == FallingObject::banana;
    platform::ImageView& view = isBanana ? *banana_ : *banana2_;
    const double step = isBanana ? level_.bananaFallStep : level_.banana2FallStep;
    // The step is added in double precision and rounded once, to the centre's float.
    const Point center = view.center();
    view.setCenter({static_cast<float>(isBanana ? x_ : x1_),
                    static_cast<float>(static_cast<double>(center.y) + step)});
    if (view.center().y > kBottomLimit) respawn(object, RespawnCause::bottom);
}

void GameScreen::UpdateINT() {
    label2_->setText(platform::decimalText(mainInt2_));
    if (mainInt2_ != 0) return;

    start_->setHidden(false);
    banana2_->setCenter(kBanana2Parking);
    banana_->setCenter(kBananaParking);
    mainInt_ = 0;
    label_->setText("0");
    label2_->setText("3");
    banana_->setHidden(true);
    banana2_->setHidden(true);
    // This runs inside a tick: invalidating here stops the timer from within its own firing.
    if (auto timer = t_.lock()) timer->invalidate();
    if (observer_) observer_->gameDidEnd(*this);
    dismissModalViewController();
}

void GameScreen::change() {
    putOnTopEdge(*banana_, x_);
}

void GameScreen::change1() {
    putOnTopEdge(*banana2_, x1_);
}

void GameScreen::putOnTopEdge(platform::ImageView& object, std::int32_t& line) {
    line = static_cast<std::int32_t>(runtime_.random().next() % kRespawnRange);
    object.setCenter({static_cast<float>(line), 0});
    object.setHidden(false);
}

void GameScreen::respawn(FallingObject object, RespawnCause cause) {
    if (object == FallingObject::banana) {
        change();
    } else {
        change1();
    }
    if (observer_) observer_->objectDidRespawn(*this, object, cause);
}

void GameScreen::accelerometerDidAccelerate(platform::Accelerometer&,
                                            const platform::Acceleration& acceleration) {
    // A browser without a sensor can report NaN; one such sample would leave the cloud at NaN
    // for the rest of the run, so it is no sample at all. An infinite sample is a sample like any
    // other: its infinite step lands the cloud on a bound.
    if (std::isnan(acceleration.x)) return;
    moveBoxWithX(static_cast<float>(acceleration.x * static_cast<double>(kTiltGain)));
}

void GameScreen::moveBoxWithX(float step) {
    const Point center = cloud_->center();
    float newX = center.x + step;
    if (newX < kCloudMinX) newX = kCloudMinX;
    if (newX > kCloudMaxX) newX = kCloudMaxX;
    cloud_->setCenter({newX, center.y});
}

}  // namespace pomelo
