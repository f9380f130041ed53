/*
 * Loads the interface, connects the log, finishes launching and then watches the key window; the
 * destructor undoes this from the window back.
 */
#include "platform/Application.h"

#include "platform/EventLog.h"
#include "platform/Window.h"

namespace pomelo::platform {

Application::Application(Runtime& runtime, MainInterfaceLoader loader, EventLog* log,
                         ApplicationLogHook attachLog)
    : runtime_(runtime), log_(log), interface_(loader(runtime)) {
    if (log_) {
        runtime_.setEventLog(log_);
        // Attached before launching finishes, so the writer exists when the delegate runs.
        if (attachLog) applicationLog_ = attachLog(*interface_, *log_);
    }
    interface_->applicationDelegate().applicationDidFinishLaunching();
    if (log_) {
        // Presentations are logged from the window that launching made key.
        if (Window* window = keyWindow()) {
            window->addNavigationObserver(log_);
            log_->setWindow(window);
        }
    }
}

Application::~Application() {
    if (Window* window = keyWindow(); window && log_) window->removeNavigationObserver(log_);
    // Reset by hand so that the runtime still has its log while the interface is torn down.
    interface_.reset();
    if (log_) runtime_.setEventLog(nullptr);
}

Window* Application::keyWindow() const {
    return runtime_.keyWindow();
}

}  // namespace pomelo::platform
