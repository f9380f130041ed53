#pragma once

// The application delegate: holds the main window and the title screen, and when launching has
// finished puts the title screen's view into the window and shows it. It does nothing more.

#include <memory>

#include "Classes/PomeloViewController.h"
#include "platform/Application.h"
#include "platform/Window.h"

namespace pomelo {

class PomeloAppDelegate final : public platform::ApplicationDelegate {
  public:
    PomeloAppDelegate() = default;
    ~PomeloAppDelegate() override;
    PomeloAppDelegate(const PomeloAppDelegate&) = delete;
    PomeloAppDelegate& operator=(const PomeloAppDelegate&) = delete;

    // Retaining properties. Storing the object already held keeps it alive; null empties.
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<platform::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<PomeloViewController>& viewController() const { return viewController_; }
    void setViewController(std::shared_ptr<PomeloViewController> controller) {
        viewController_ = std::move(controller);
    }

    void applicationDidFinishLaunching() override;

  private:
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<PomeloViewController> viewController_;
};

}  // namespace pomelo
