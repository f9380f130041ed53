#pragma once

#include <string_view>

#include "platform/View.h"

namespace pomelo::platform {

class Runtime;
class Button;

// Told of every modal presentation and dismissal in a window, after it has happened.
class NavigationObserver {
  public:
    virtual void didPresent(const ViewController& presented) = 0;
    virtual void didDismiss(const ViewController& dismissed) = 0;

    virtual ~NavigationObserver() = default;
};

// The one window of the application: the root of the view tree that a front end draws. Its
// topmost subview is the shown screen, the only one that takes touches.
class Window final : public View {
  public:
    static constexpr Rect kScreenBounds = makeRect(0, 0, 320, 480);

    explicit Window(Runtime& runtime, Rect frame = kScreenBounds);
    ~Window() override;

    // Makes this the key window, the one the front end shows and sends input to.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    // The screen that lies on top, or null before any screen's view is in the window.
    ViewController* topViewController() const;

    // A tap at `p` in window points: presses the button under it on the top screen, if any.
    // Returns whether a button took it.
    bool tapAt(Point p);

    // The shown button wired to `action` on the top screen, if there is one.
    Button* findButton(std::string_view action) const;

    // Rebuilds `list` from the shown view tree, reusing its storage.
    void buildDrawList(DrawList& list) const;

    // Observers are not owned and are told in the order they were added.
    void addNavigationObserver(NavigationObserver* observer);
    void removeNavigationObserver(NavigationObserver* observer);
    void notifyPresented(const ViewController& presented) const;
    void notifyDismissed(const ViewController& dismissed) const;

    Runtime& runtime() const { return runtime_; }

  protected:
    Window* asWindow() override { return this; }

  private:
    Runtime& runtime_;
    bool visible_ = false;
    std::vector<NavigationObserver*> observers_;
};

}  // namespace pomelo::platform
