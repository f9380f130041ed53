#pragma once

// The About screen: how to play, the controls of the front end the game runs on, and the
// version.

#include <string_view>

#include "platform/Runtime.h"
#include "platform/ViewController.h"

namespace pomelo {

class AboutView final : public platform::ViewController {
  public:
    explicit AboutView(platform::Runtime& runtime) : runtime_(runtime) {}
    std::string_view className() const override { return "AboutView"; }

    // Back to the title screen.
    void aboutClick();

    // Connected when the interface is made; read by nothing.
    platform::View* view_ = nullptr;

  protected:
    std::shared_ptr<platform::View> loadView() override;

  private:
    platform::Runtime& runtime_;
};

}  // namespace pomelo
