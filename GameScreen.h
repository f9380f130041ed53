#pragma once

// The game screen: a cloud steered by tilt, two falling objects, a score and three lives. One
// design serves all three levels; a screen takes its level when it is made and keeps it.
//
// A game runs from tapStart until the lives reach zero. Every 0.01 s the tick `move` lets both
// objects fall, respawns one that has passed the bottom, and tests the cloud against `banana`
// (a point) and then `banana2` (a life). At zero lives the screen resets itself and closes.
// The screen stays the accelerometer's delegate after a game, so its cloud keeps following the
// tilt until a game starts on another screen.

#include <cstdint>
#include <memory>
#include <string_view>

#include "GameLevel.h"
#include "GameObserver.h"
#include "platform/Accelerometer.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Runtime.h"
#include "platform/ViewController.h"

namespace pomelo {

class GameScreen : public platform::ViewController, public platform::AccelerometerDelegate {
  public:
    static constexpr double kTickInterval = 0.01;
    static constexpr double kAccelerometerInterval = 0.025;
    static constexpr std::int32_t kStartingLives = 3;
    static constexpr std::uint32_t kFirstFallMask = 0x17C;
    static constexpr std::uint32_t kRespawnRange = 320;
    static constexpr float kBottomLimit = 480;
    static constexpr platform::Point kBananaParking{20, 20};
    static constexpr platform::Point kBanana2Parking{183, 20};
    static constexpr float kTiltGain = 25;
    static constexpr float kCloudMinX = 50;
    static constexpr float kCloudMaxX = 320;

    GameScreen(platform::Runtime& runtime, const GameLevel& level);
    ~GameScreen() override;

    const GameLevel& level() const { return level_; }

    // The start button's action.
    void tapStart();
    // One tick of the game.
    void move();
    // Shows the lives; ends the game at zero.
    void UpdateINT();
    // Put `banana` / `banana2` back on the top edge at a new random x.
    void change();
    void change1();

    void accelerometerDidAccelerate(platform::Accelerometer& accelerometer,
                                    const platform::Acceleration& acceleration) override;
    const platform::AccelerometerDelegate* asAccelerometerDelegate() const override { return this; }
    void moveBoxWithX(float step);

    // Retaining properties: the screen and the view tree share these views.
    const std::shared_ptr<platform::ImageView>& banana() const { return banana_; }
    void setBanana(std::shared_ptr<platform::ImageView> view) { banana_ = std::move(view); }
    const std::shared_ptr<platform::ImageView>& banana2() const { return banana2_; }
    void setBanana2(std::shared_ptr<platform::ImageView> view) { banana2_ = std::move(view); }
    const std::shared_ptr<platform::ImageView>& cloud() const { return cloud_; }
    void setCloud(std::shared_ptr<platform::ImageView> view) { cloud_ = std::move(view); }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    void setLabel(std::shared_ptr<platform::Label> view) { label_ = std::move(view); }
    const std::shared_ptr<platform::Label>& label2() const { return label2_; }
    void setLabel2(std::shared_ptr<platform::Label> view) { label2_ = std::move(view); }

    platform::Button* startButton() const { return start_; }
    const std::weak_ptr<platform::Timer>& timer() const { return t_; }
    const std::shared_ptr<platform::BannerView>& bannerView() const { return bannerView_; }
    std::int32_t x() const { return x_; }
    std::int32_t x1() const { return x1_; }
    std::int32_t mainInt() const { return mainInt_; }
    std::int32_t mainInt2() const { return mainInt2_; }
    // Ticks since the last start; the first tick of a game is 1.
    std::int64_t tickCount() const { return tickCount_; }

    void setObserver(GameObserver* observer) { observer_ = observer; }

  protected:
    std::shared_ptr<platform::View> loadView() override;
    void viewDidLoad() override;

  private:
    // Moves `object` down by its level's step on its fall line; past the bottom it respawns.
    void fall(FallingObject object);
    // Draws a new fall line for `object` and puts it, shown, on the top edge at that line.
    void putOnTopEdge(platform::ImageView& object, std::int32_t& line);
    // Puts `object` back on the top edge (`change` or `change1`) and tells the observer.
    void respawn(FallingObject object, RespawnCause cause);

    platform::Runtime& runtime_;
    const GameLevel level_;
    GameObserver* observer_ = nullptr;
    std::int64_t tickCount_ = 0;

    // The screen's own fields.
    platform::View* view_ = nullptr;
    std::shared_ptr<platform::ImageView> banana_;
    std::shared_ptr<platform::ImageView> banana2_;
    std::shared_ptr<platform::ImageView> cloud_;
    std::shared_ptr<platform::Label> label_;
    std::shared_ptr<platform::Label> label2_;
    platform::Button* start_ = nullptr;
    std::weak_ptr<platform::Timer> t_;
    std::int32_t x_ = 0;
    std::int32_t mainInt_ = 0;
    std::int32_t mainInt2_ = 0;
    std::int32_t x1_ = 0;
    std::shared_ptr<platform::BannerView> bannerView_;
};

class EasyView final : public GameScreen {
  public:
    explicit EasyView(platform::Runtime& runtime) : GameScreen(runtime, kEasyLevel) {}
    std::string_view className() const override { return "EasyView"; }
};

class MediumView final : public GameScreen {
  public:
    explicit MediumView(platform::Runtime& runtime) : GameScreen(runtime, kMediumLevel) {}
    std::string_view className() const override { return "MediumView"; }
};

class HardView final : public GameScreen {
  public:
    explicit HardView(platform::Runtime& runtime) : GameScreen(runtime, kHardLevel) {}
    std::string_view className() const override { return "HardView"; }
};

}  // namespace pomelo
