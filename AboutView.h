#pragma once

// The About screen: how to play, with every input the game can be steered with.

#include <string_view>

#include "platform/ViewController.h"

namespace pomelo {

class AboutView final : public platform::ViewController {
  public:
    std::string_view className() const override { return "AboutView"; }

    // Back to the title screen.
    void aboutClick();

    // Connected when the interface is made; read by nothing.
    platform::View* view_ = nullptr;

  protected:
    std::shared_ptr<platform::View> loadView() override;
};

}  // namespace pomelo
