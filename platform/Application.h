#pragma once

// Start-up. The application hands the platform a loader for its main interface: the function
// that makes the application delegate, the window and every screen, and connects them. The
// platform loads it, tells the delegate that launching has finished, and from then on a front
// end drives the run loop.

#include <memory>
#include <vector>

#include "platform/Runtime.h"

namespace pomelo::platform {

class EventLog;
class ViewController;
class Window;

class ApplicationDelegate {
  public:
    virtual void applicationDidFinishLaunching() = 0;

    virtual ~ApplicationDelegate() = default;
};

// Everything the main interface made; destroying it tears the application down.
class MainInterface {
  public:
    virtual ~MainInterface() = default;
    virtual ApplicationDelegate& applicationDelegate() = 0;
    // Writes a snapshot of the game's state as one log line, for scripts and tests.
    virtual void logState(EventLog& log) = 0;
    // Makes the game's own observers write to `log` as well (the game's events).
    virtual void attachEventLog(EventLog& log) = 0;
    // Every screen the interface made, for a front end that prepares their art before they
    // are shown. None by default: the art is then prepared from the first picture alone.
    virtual std::vector<ViewController*> screens() { return {}; }
};

using MainInterfaceLoader = std::unique_ptr<MainInterface> (*)(Runtime&);

// One launched application on its runtime.
class Application {
  public:
    Application(Runtime& runtime, MainInterfaceLoader loader, EventLog* log = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& runtime() { return runtime_; }
    MainInterface& mainInterface() { return *interface_; }
    // The window that launching made key, or null if the delegate made none.
    Window* keyWindow() const;

  private:
    Runtime& runtime_;
    EventLog* log_;
    std::unique_ptr<MainInterface> interface_;
};

}  // namespace pomelo::platform
