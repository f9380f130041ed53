#pragma once

// The title screen: opens the difficulty menu, About and Settings, and carries a banner strip.

#include <memory>
#include <string_view>

#include "platform/BannerView.h"
#include "platform/ViewController.h"

namespace pomelo {

class SecondView;
class AboutView;
class SettingView;

class PomeloViewController final : public platform::ViewController {
  public:
    PomeloViewController() = default;
    ~PomeloViewController() override;

    std::string_view className() const override { return "PomeloViewController"; }

    void secondClick();
    void aboutClick();
    void settingClick();
    // Wired to no button; does nothing.
    void launchDashboard();

    void didReceiveMemoryWarning() override;

    // The screens this one opens; connected when the interface is made, never owned.
    SecondView* secondView = nullptr;
    AboutView* aboutView = nullptr;
    SettingView* settingView = nullptr;

    const std::shared_ptr<platform::BannerView>& bannerView() const { return bannerView_; }

  protected:
    std::shared_ptr<platform::View> loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;

  private:
    std::shared_ptr<platform::BannerView> bannerView_;
};

}  // namespace pomelo
