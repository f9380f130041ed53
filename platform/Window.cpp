#include "platform/Window.h"

#include "platform/Button.h"
#include "platform/Runtime.h"
#include "platform/ViewController.h"

namespace pomelo::platform {

Window::Window(Runtime& runtime, Rect frame) : View(frame), runtime_(runtime) {
    setBackgroundColor(Color::rgb(0x000000));
}

Window::~Window() {
    if (runtime_.keyWindow() == this) runtime_.setKeyWindow(nullptr);
}

void Window::makeKeyAndVisible() {
    runtime_.setKeyWindow(this);
    visible_ = true;
}

void Window::addNavigationObserver(NavigationObserver* observer) {
    if (observer) observers_.push_back(observer);
}

void Window::removeNavigationObserver(NavigationObserver* observer) {
    std::erase(observers_, observer);
}

void Window::notifyPresented(const ViewController& presented) const {
    for (NavigationObserver* observer : observers_) observer->didPresent(presented);
}

void Window::notifyDismissed(const ViewController& dismissed) const {
    for (NavigationObserver* observer : observers_) observer->didDismiss(dismissed);
}

bool Window::isKeyWindow() const {
    return runtime_.keyWindow() == this;
}

ViewController* Window::topViewController() const {
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        if (ViewController* controller = (*it)->viewController()) return controller;
    }
    return nullptr;
}

bool Window::tapAt(Point p) {
    for (View* v = hitTest(p); v; v = v->superview()) {
        if (auto* button = dynamic_cast<Button*>(v)) {
            button->press();
            return true;
        }
    }
    return false;
}

namespace {
Button* findShownButton(const View& view, std::string_view action) {
    if (view.isHidden()) return nullptr;
    for (auto it = view.subviews().rbegin(); it != view.subviews().rend(); ++it) {
        View& child = **it;
        if (child.isHidden()) continue;
        if (auto* button = dynamic_cast<Button*>(&child);
            button && button->actionName() == action) {
            return button;
        }
        if (Button* found = findShownButton(child, action)) return found;
    }
    return nullptr;
}
}  // namespace

Button* Window::findButton(std::string_view action) const {
    if (subviews().empty()) return nullptr;
    return findShownButton(*subviews().back(), action);
}

void Window::buildDrawList(DrawList& list) const {
    list.clear();
    appendDrawCommands(list, {0, 0});
}

}  // namespace pomelo::platform
