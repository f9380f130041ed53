#pragma once

// The main interface: the one place that makes the application delegate, the window and all
// seven screens, once, and connects every screen's fields. Destroying it tears the application
// down. The game's lines in the event log are attached to it only where a log is kept
// (attachGameLog), so that a launch without one links none of them.

#include <memory>

#include "AboutView.h"
#include "Classes/PomeloAppDelegate.h"
#include "GameScreen.h"
#include "SecondView.h"
#include "SettingView.h"
#include "platform/Application.h"

namespace pomelo {

class PomeloMainInterface final : public platform::MainInterface {
  public:
    // The runtime is kept by reference in screens made here, so it must outlive this object.
    explicit PomeloMainInterface(platform::Runtime& runtime);
    ~PomeloMainInterface() override;

    platform::ApplicationDelegate& applicationDelegate() override { return *delegate_; }
    std::vector<platform::ViewController*> screens() override;

    PomeloAppDelegate& delegate() { return *delegate_; }
    // Goes through the delegate, so it needs the delegate's title screen to be still set.
    PomeloViewController& titleScreen() { return *delegate_->viewController(); }
    SecondView& secondView() { return *secondView_; }
    AboutView& aboutView() { return *aboutView_; }
    SettingView& settingView() { return *settingView_; }
    EasyView& easyView() { return *easyView_; }
    MediumView& mediumView() { return *mediumView_; }
    HardView& hardView() { return *hardView_; }

  private:
    std::unique_ptr<PomeloAppDelegate> delegate_;
    std::unique_ptr<SecondView> secondView_;
    std::unique_ptr<AboutView> aboutView_;
    std::unique_ptr<SettingView> settingView_;
    std::unique_ptr<EasyView> easyView_;
    std::unique_ptr<MediumView> mediumView_;
    std::unique_ptr<HardView> hardView_;
};

// The caller owns the result, and destroying it ends every screen.
std::unique_ptr<platform::MainInterface> loadMainInterface(platform::Runtime& runtime);

// The game's events and, when asked, its state, written to `log` from the game that `ui` (a
// PomeloMainInterface) runs: the application's log hook (AppInfo::attachLog).
std::unique_ptr<platform::ApplicationLog> attachGameLog(platform::MainInterface& ui,
                                                        platform::EventLog& log);

}  // namespace pomelo
