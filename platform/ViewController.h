#pragma once

// A screen. Its view is made on first access, and then its load hook runs; the screen owns its
// view. Screens open one another by modal presentation, which is never animated and never
// blocks: it is a change of state that the front end shows on its next frame.
//
// - Presenting puts the presented screen's view in the presenter's place in the window; it
//   covers the window and takes the touches.
// - Dismissal asked of a screen that presents another closes that one (and any above it).
//   Asked of a presented screen that presents nothing, it passes to its presenter, which closes
//   it: the presenter shows again as it was left.

#include <memory>
#include <string_view>

#include "platform/View.h"

namespace pomelo::platform {

class AccelerometerDelegate;

class ViewController {
  public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The class name of the screen, as logs and tests name it ("SecondView").
    virtual std::string_view className() const = 0;
    // The screen as the accelerometer's delegate, where it is one, so that the screen steered
    // can be told from the screen shown without run-time type information.
    virtual const AccelerometerDelegate* asAccelerometerDelegate() const { return nullptr; }

    View& view();
    const std::shared_ptr<View>& viewHandle();
    bool isViewLoaded() const { return view_ != nullptr; }

    void presentModalViewController(ViewController& screen);
    void dismissModalViewController();
    // The screen that presented this one, while it is shown.
    ViewController* parentViewController() const { return parent_; }
    // The screen this one presents, while it is shown.
    ViewController* modalViewController() const { return presented_; }

    // The base handling frees the view of a screen that is not in a window; the load hook runs
    // again when the screen is next shown.
    virtual void didReceiveMemoryWarning();

  protected:
    // Makes the screen's content view; the base makes a plain 320 x 480 view.
    virtual std::shared_ptr<View> loadView();
    // The load hook, run once the view exists. Overrides call the base first.
    virtual void viewDidLoad() {}
    // Run after the base handling of a memory warning has freed the view.
    virtual void viewDidUnload() {}

  private:
    void closePresented();

    std::shared_ptr<View> view_;
    ViewController* parent_ = nullptr;
    ViewController* presented_ = nullptr;
};

}  // namespace pomelo::platform
