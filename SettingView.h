#pragma once

// The Settings screen. Pomelo plays the same way every time and keeps nothing between runs, so
// there is nothing to set: the screen says so, and its back button is all it does.

#include <string_view>

#include "platform/ViewController.h"

namespace pomelo {

class SettingView final : public platform::ViewController {
  public:
    std::string_view className() const override { return "SettingView"; }

    // Back to the title screen.
    void settingClick();

    // Connected when the interface is made; read by nothing.
    platform::View* view_ = nullptr;

  protected:
    std::shared_ptr<platform::View> loadView() override;
};

}  // namespace pomelo
