#pragma once

// Start-up. The application hands the platform a loader for its main interface: the function
// that makes the application delegate, the window and every screen, and connects them. The
// platform loads it, tells the delegate that launching has finished, and from then on a front
// end drives the run loop.
//
// Launched with an event log, the application writes lines of its own to it as well (its events,
// and a snapshot of its state when asked) through the writer that its log hook attaches. The
// hook is handed over only where a log is kept, so that a program that keeps none links none of
// the writer.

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
    // Every screen the interface made, for a front end that prepares their art before they
    // are shown. None by default: the art is then prepared from the first picture alone.
    virtual std::vector<ViewController*> screens() { return {}; }
};

using MainInterfaceLoader = std::unique_ptr<MainInterface> (*)(Runtime&);

// The application's own lines in the event log, written as its observers see its events.
class ApplicationLog {
  public:
    virtual ~ApplicationLog() = default;
    // Writes a snapshot of the application's state as one log line, for scripts and tests.
    virtual void writeState() = 0;
};

// Attaches the application's writer of its own lines to `ui`, the main interface just loaded,
// writing to `log`. What it returns is kept until the main interface is gone.
using ApplicationLogHook = std::unique_ptr<ApplicationLog> (*)(MainInterface& ui, EventLog& log);

// One launched application on its runtime.
class Application {
  public:
    // With a log, the application's own lines go to it through what `attachLog` attaches (none
    // when it is null).
    Application(Runtime& runtime, MainInterfaceLoader loader, EventLog* log = nullptr,
                ApplicationLogHook attachLog = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Runtime& runtime() { return runtime_; }
    MainInterface& mainInterface() { return *interface_; }
    // The window that launching made key, or null if the delegate made none.
    Window* keyWindow() const;
    // Writes a snapshot of the application's state to the log; nothing without one.
    void writeState() {
        if (applicationLog_) applicationLog_->writeState();
    }

  private:
    Runtime& runtime_;
    EventLog* log_;
    // Before the interface: it goes after it.
    std::unique_ptr<ApplicationLog> applicationLog_;
    std::unique_ptr<MainInterface> interface_;
};

}  // namespace pomelo::platform
