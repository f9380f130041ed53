#include "Classes/PomeloAppDelegate.h"

namespace pomelo {

PomeloAppDelegate::~PomeloAppDelegate() {
    // The title screen goes before the window that shows it.
    setViewController(nullptr);
    setWindow(nullptr);
}

void PomeloAppDelegate::applicationDidFinishLaunching() {
    // The title screen's view goes into the window as a plain subview; the window keeps no
    // root screen of its own.
    window_->addSubview(viewController_->viewHandle());
    window_->makeKeyAndVisible();
}

}  // namespace pomelo
