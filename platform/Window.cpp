/*
 * Turns pointer, focus and back presses into Button::press() calls on the top screen, and draws
 * the view tree with the focus ring over it. Lookups by point, by focus and for the way back all
 * consult buttonsOnTop(), so what can be pressed follows what is shown at that moment. A press
 * lives in held_ and heldOnScreen_ from pointerDown() to pointerUp(). When a press opens or closes
 * a screen, control comes back in through didPresent() or didDismiss(), which drop the held and
 * focused buttons and note the time and place that isSecondTapOfADouble() compares with.
 */
#include "platform/Window.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Runtime.h"

namespace pomelo::platform {

namespace {

// The focus ring: a band around the focused button, clear of its edge so that it reads as a
// ring and not as the button's own border.
constexpr float kFocusRingGap = 2;
constexpr float kFocusRingWidth = 3;

void appendRing(DrawList& list, const Rect& around) {
    const float out = kFocusRingGap + kFocusRingWidth;
    // For a button at (100, 50) of 80 x 40, out is 5, so the ring's outer edge is (95, 45) of 90 x
    // 50: bars of 90 x 3 at top and bottom, and of 3 x 44 at the sides.
    const Rect r = makeRect(around.minX() - out, around.minY() - out, around.size.width + 2 * out,
                            around.size.height + 2 * out);
    const float w = kFocusRingWidth;
    appendFill(list, makeRect(r.minX(), r.minY(), r.size.width, w), Window::kFocusRingColor);
    appendFill(list, makeRect(r.minX(), r.maxY() - w, r.size.width, w), Window::kFocusRingColor);
    // The side bars start below the top bar and end above the bottom one, so the four meet without
    // overlapping.
    appendFill(list, makeRect(r.minX(), r.minY() + w, w, r.size.height - 2 * w),
               Window::kFocusRingColor);
    appendFill(list, makeRect(r.maxX() - w, r.minY() + w, w, r.size.height - 2 * w),
               Window::kFocusRingColor);
}

// Goes from the topmost subview down, testing each child before its own subviews, and searches one
// child's whole subtree before the sibling beneath it. The view passed in is tested for being
// hidden, but not as a match.
Button* findShownButton(const View& view, std::string_view action) {
    if (view.isHidden()) return nullptr;
    for (auto it = view.subviews().rbegin(); it != view.subviews().rend(); ++it) {
        View& child = **it;
        if (child.isHidden()) continue;
        if (Button* button = child.asButton(); button && button->actionName() == action) {
            return button;
        }
        if (Button* found = findShownButton(child, action)) return found;
    }
    return nullptr;
}

}  // namespace

Window::Window(Runtime& runtime, Rect frame) : View(frame), runtime_(runtime) {
    setBackgroundColor(Color::rgb(0x000000));
}

Window::~Window() {
    // Another window may have become key since; its place must not be cleared.
    if (runtime_.keyWindow() == this) runtime_.setKeyWindow(nullptr);
}

void Window::makeKeyAndVisible() {
    runtime_.setKeyWindow(this);
    visible_ = true;
}

// A null observer is ignored. One added twice is told twice, and a single removal takes out both
// entries.
void Window::addNavigationObserver(NavigationObserver* observer) {
    if (observer) observers_.push_back(observer);
}

void Window::removeNavigationObserver(NavigationObserver* observer) {
    std::erase(observers_, observer);
}

void Window::didPresent(const ViewController& presented) {
    // Runs before the observers are told, so that one asking the window finds the focus gone and
    // the new screenShownAt().
    screenDidChange();
    for (NavigationObserver* observer : observers_) observer->didPresent(presented);
}

void Window::didDismiss(const ViewController& dismissed) {
    screenDidChange();
    for (NavigationObserver* observer : observers_) observer->didDismiss(dismissed);
}

void Window::screenDidChange() {
    // A button held on the screen that went away stays in its screen's tree; it must not come
    // back looking pressed.
    pointerCancelled();
    focused_.reset();
    screenShownAt_ = runtime_.clock().now();
    // acting_ is set only while pointerUp() runs a button's press. For a change made by a key or a
    // timer it is empty, which switches the double-tap check off for the new screen.
    shownByPressAt_ = acting_;
}

// With a screen opened by a press at (100, 100), a press 300 ms later at (112, 116) is ignored, as
// 144 + 256 is just within 20 squared. At exactly 500 ms it is taken.
bool Window::isSecondTapOfADouble(Point p) const {
    if (!screenShownAt_ || !shownByPressAt_) return false;
    if (runtime_.clock().now() - *screenShownAt_ >= kDoubleTapTime) return false;
    const float dx = p.x - shownByPressAt_->x;
    const float dy = p.y - shownByPressAt_->y;
    return dx * dx + dy * dy <= kDoubleTapDistance * kDoubleTapDistance;
}

bool Window::isKeyWindow() const {
    return runtime_.keyWindow() == this;
}

// Passes over subviews that are no screen's content, whereas topScreen() takes the last subview
// whatever it is.
ViewController* Window::topViewController() const {
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        if (ViewController* controller = (*it)->viewController()) return controller;
    }
    return nullptr;
}

// Points into the subview vector, so the result must not be kept across a change of screens.
const std::shared_ptr<View>* Window::topScreen() const {
    return subviews().empty() ? nullptr : &subviews().back();
}

std::vector<ShownButton> Window::buttonsOnTop() const {
    const std::shared_ptr<View>* screen = topScreen();
    return screen ? shownButtons(*screen) : std::vector<ShownButton>{};
}

std::shared_ptr<Button> Window::buttonAt(Point p) const {
    const std::shared_ptr<View>* screen = topScreen();
    if (!screen) return nullptr;
    const Rect frame = (*screen)->frame();
    // Climbs from the deepest view hit to the nearest button around it, so a touch on a view
    // inside a button counts for that button.
    for (View* v = (*screen)->hitTest({p.x - frame.minX(), p.y - frame.minY()}); v;
         v = v->superview()) {
        if (Button* button = v->asButton()) {
            const std::vector<ShownButton> buttons = buttonsOnTop();
            const ShownButton* shown = findShown(buttons, button);
            return shown ? shown->button : nullptr;
        }
    }
    return nullptr;
}

bool Window::setHeldHighlight(bool highlighted) {
    const std::shared_ptr<Button> held = held_.lock();
    if (!held || held->isHighlighted() == highlighted) return false;
    held->setHighlighted(highlighted);
    return true;
}

bool Window::pointerDown(Point p) {
    // pointerCancelled() stands first because it must run even if a focus was set: it releases a
    // button still held by an earlier press. An ignored second tap clears the focus too.
    const bool changed = pointerCancelled() || focused_.lock() != nullptr;
    focused_.reset();
    if (isSecondTapOfADouble(p)) return changed;
    std::shared_ptr<Button> button = buttonAt(p);
    if (!button) return changed;
    held_ = button;
    heldOnScreen_ = topScreen()->get();
    return setHeldHighlight(true) || changed;
}

bool Window::pointerMoved(Point p) {
    const std::shared_ptr<Button> held = held_.lock();
    if (!held) return false;
    // Off the button only the highlight goes; held_ stays, so dragging back lights it again.
    return setHeldHighlight(buttonAt(p) == held);
}

bool Window::pointerUp(Point p) {
    const std::shared_ptr<Button> held = held_.lock();
    if (!held) return false;
    // Copied out because pointerCancelled() clears it. The press is let go before the button acts,
    // as acting may change the screen and re-enter this state; the local `held` keeps the button
    // alive meanwhile.
    const View* pressedOn = heldOnScreen_;
    const bool changed = pointerCancelled();
    const std::shared_ptr<View>* screen = topScreen();
    if (!screen || screen->get() != pressedOn || buttonAt(p) != held) return changed;
    acting_ = p;
    held->press();
    acting_.reset();
    return true;
}

bool Window::pointerCancelled() {
    const bool changed = setHeldHighlight(false);
    held_.reset();
    heldOnScreen_ = nullptr;
    return changed;
}

bool Window::tapAt(Point p) {
    pointerDown(p);
    // Read between the two calls, since pointerUp() lets go of the button.
    const bool held = held_.lock() != nullptr;
    pointerUp(p);
    return held;
}

bool Window::moveFocus(FocusMove move) {
    const std::vector<ShownButton> buttons = buttonsOnTop();
    if (buttons.empty()) return false;
    const std::shared_ptr<Button> current = focused_.lock();
    const ShownButton* shown = findShown(buttons, current.get());
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    std::ptrdiff_t index = move == FocusMove::next ? 0 : count - 1;
    if (shown) {
        const std::ptrdiff_t at = shown - buttons.data();
        // Going back adds count - 1 rather than subtracting 1, which keeps the remainder from
        // turning negative: of three buttons, previous from 0 gives (0 + 2) % 3 = 2.
        index = (at + (move == FocusMove::next ? 1 : count - 1)) % count;
    }
    focused_ = buttons[static_cast<std::size_t>(index)].button;
    return buttons[static_cast<std::size_t>(index)].button != current;
}

Button* Window::focusedButton() const {
    const std::vector<ShownButton> buttons = buttonsOnTop();
    const ShownButton* shown = findShown(buttons, focused_.lock().get());
    return shown ? shown->button.get() : nullptr;
}

bool Window::pressFocused() {
    const std::vector<ShownButton> buttons = buttonsOnTop();
    const ShownButton* focused = findShown(buttons, focused_.lock().get());
    if (!focused && buttons.empty()) return false;
    // Held: pressing may change the screen and let go of the last reference to the button.
    const std::shared_ptr<Button> button = focused ? focused->button : buttons.front().button;
    // acting_ stays unset here, so a screen opened this way takes its first pointer press at once.
    button->press();
    return true;
}

bool Window::pressBackButton() {
    for (const ShownButton& shown : buttonsOnTop()) {
        if (shown.button->role() == ButtonRole::back) {
            const std::shared_ptr<Button> back = shown.button;
            back->press();
            return true;
        }
    }
    return false;
}

Button* Window::findButton(std::string_view action) const {
    if (subviews().empty()) return nullptr;
    return findShownButton(*subviews().back(), action);
}

void Window::buildDrawList(DrawList& list) const {
    list.clear();
    appendDrawCommands(list, {0, 0});
    // Added after the whole tree, so that no view covers the ring. A focused button that is not
    // among the shown ones gets none.
    if (const std::shared_ptr<Button> focused = focused_.lock()) {
        const std::vector<ShownButton> buttons = buttonsOnTop();
        if (const ShownButton* shown = findShown(buttons, focused.get())) {
            // Button frames are in the window's own points; drawing starts at its frame.
            Rect ring = shown->frame;
            ring.origin = {ring.minX() + frame().minX(), ring.minY() + frame().minY()};
            appendRing(list, ring);
        }
    }
}

}  // namespace pomelo::platform
