#pragma once

// The difficulty menu: one button per level, each presenting that level's one game screen, and
// a way back to the title screen. Carries a banner strip.

#include <memory>
#include <string_view>

#include "GameScreen.h"
#include "platform/BannerView.h"
#include "platform/ViewController.h"

namespace pomelo {

class SecondView final : public platform::ViewController {
  public:
    SecondView() = default;
    ~SecondView() override;

    std::string_view className() const override { return "SecondView"; }

    void easyClick();
    void mediumClick();
    void hardClick();
    // Back to the title screen.
    void secondClick();

    // Connected when the interface is made; read by nothing.
    platform::View* view_ = nullptr;
    // The game screens this menu opens; connected when the interface is made, never owned.
    EasyView* easyView = nullptr;
    MediumView* mediumView = nullptr;
    HardView* hardView = nullptr;

    const std::shared_ptr<platform::BannerView>& bannerView() const { return bannerView_; }

  protected:
    std::shared_ptr<platform::View> loadView() override;
    void viewDidLoad() override;

  private:
    std::shared_ptr<platform::BannerView> bannerView_;
};

}  // namespace pomelo
