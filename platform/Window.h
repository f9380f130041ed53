#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ShownButtons.h"
#include "platform/Time.h"
#include "platform/View.h"

namespace pomelo::platform {

class Runtime;

// Told of every modal presentation and dismissal in a window, after it has happened.
class NavigationObserver {
  public:
    virtual void didPresent(const ViewController& presented) = 0;
    virtual void didDismiss(const ViewController& dismissed) = 0;

    virtual ~NavigationObserver() = default;
};

enum class FocusMove { next, previous };

// The one window of the application: the root of the view tree that a front end draws. Its
// topmost subview is the shown screen, the only one that takes touches and keys.
//
// Pointers (a finger, the mouse), in window points, one press at a time:
// - A button acts when a press that began on it is released on it, on the same screen. While
//   held it is drawn pressed, but only while the pointer is over it; a press dragged off and
//   released elsewhere does nothing.
// - A press that begins within kDoubleTapTime of a screen appearing, and within
//   kDoubleTapDistance of the press that made it appear, does nothing: it is the second click of
//   a double-click (or a hurried second tap) aimed at the screen the first one left. A press
//   anywhere else on the new screen is taken at once, and so is any press on a screen that
//   appeared by itself or by a key.
//
// Keyboard focus: one shown button of the top screen may be focused; the draw list shows it
// with a ring. Focus moves over the shown buttons in reading order, wrapping round, and is
// lost when the screen changes or a pointer goes down. Pressing the focused button with none
// focused presses the first in reading order.
class Window final : public View {
  public:
    static constexpr Rect kScreenBounds = makeRect(0, 0, 320, 480);
    // A double-click's time, as desktops set it by default, and how far apart its two clicks may
    // land (a finger's second tap lands a little off the first).
    static constexpr Nanoseconds kDoubleTapTime = milliseconds(500);
    static constexpr float kDoubleTapDistance = 20;
    static constexpr Color kFocusRingColor = Color::rgb(0x1a73e8);

    explicit Window(Runtime& runtime, Rect frame = kScreenBounds);
    ~Window() override;

    // Makes this the key window, the one the front end shows and sends input to.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }

    // The screen that lies on top, or null before any screen's view is in the window.
    ViewController* topViewController() const;

    // Each returns whether the picture may have changed (a button drawn pressed or released, or
    // pressed and acting).
    bool pointerDown(Point p);
    bool pointerMoved(Point p);
    bool pointerUp(Point p);
    // The press ends without acting (the pointer left the window, the front end lost it).
    bool pointerCancelled();
    // A whole tap at `p`, down and up at one point. Returns whether a button took it.
    bool tapAt(Point p);

    // Moves the focus; with nothing focused, next focuses the first button and previous the
    // last. Returns whether the focus changed.
    bool moveFocus(FocusMove move);
    // The focused button, while it is shown on the top screen.
    Button* focusedButton() const;
    // Presses the focused button, or the first in reading order while none is focused; returns
    // whether there was one.
    bool pressFocused();
    // Presses the top screen's way back (its shown button of ButtonRole::back), if it has one.
    bool pressBackButton();

    // When the top screen appeared, if one has since launch.
    std::optional<Nanoseconds> screenShownAt() const { return screenShownAt_; }
    // Whether a shown button of the top screen lies at `p`.
    bool hasShownButtonAt(Point p) const { return buttonAt(p) != nullptr; }
    // The shown button wired to `action` on the top screen, if there is one.
    Button* findButton(std::string_view action) const;

    // Rebuilds `list` from the shown view tree, reusing its storage.
    void buildDrawList(DrawList& list) const;

    // Observers are not owned and are told in the order they were added.
    void addNavigationObserver(NavigationObserver* observer);
    void removeNavigationObserver(NavigationObserver* observer);

    Runtime& runtime() const { return runtime_; }

  protected:
    Window* asWindow() override { return this; }

  private:
    // Modal presentation is the only way screens come and go, and the only caller of these.
    friend class ViewController;
    void didPresent(const ViewController& presented);
    void didDismiss(const ViewController& dismissed);
    void screenDidChange();
    bool isSecondTapOfADouble(Point p) const;

    const std::shared_ptr<View>* topScreen() const;
    std::vector<ShownButton> buttonsOnTop() const;
    std::shared_ptr<Button> buttonAt(Point p) const;
    bool setHeldHighlight(bool highlighted);

    Runtime& runtime_;
    bool visible_ = false;
    std::vector<NavigationObserver*> observers_;
    std::optional<Nanoseconds> screenShownAt_;
    // Where the press that is acting was released, while it acts; where the press that made the
    // top screen appear was, if one did.
    std::optional<Point> acting_;
    std::optional<Point> shownByPressAt_;
    std::weak_ptr<Button> held_;
    const View* heldOnScreen_ = nullptr;
    std::weak_ptr<Button> focused_;
};

}  // namespace pomelo::platform
