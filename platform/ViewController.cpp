/*
 * Makes each screen's view on demand and swaps views in the window as screens present and close
 * one another. The parent_ and presented_ pointers form a chain that is updated even when no
 * window is involved; the window is told only after its views have changed.
 */
#include "platform/ViewController.h"

#include "platform/Window.h"

namespace pomelo::platform {

ViewController::~ViewController() {
    if (view_) view_->controller_ = nullptr;
    if (parent_ && parent_->presented_ == this) parent_->presented_ = nullptr;
    if (presented_ && presented_->parent_ == this) presented_->parent_ = nullptr;
}

View& ViewController::view() {
    return *viewHandle();
}

const std::shared_ptr<View>& ViewController::viewHandle() {
    if (!view_) {
        view_ = loadView();
        // Both links are set before the hook runs, so a viewDidLoad that calls view() gets this
        // view and does not load again.
        view_->controller_ = this;
        viewDidLoad();
    }
    return view_;
}

std::shared_ptr<View> ViewController::loadView() {
    auto view = std::make_shared<View>(Window::kScreenBounds);
    view->setBackgroundColor(Color::rgb(0xffffff));
    return view;
}

void ViewController::presentModalViewController(ViewController& screen) {
    if (&screen == this || presented_ || screen.parent_) return;
    // Looked up before the view is removed, since afterwards it no longer leads to the window.
    Window* window = view().window();
    presented_ = &screen;
    screen.parent_ = this;
    const std::shared_ptr<View>& shown = screen.viewHandle();
    if (window) {
        view_->removeFromSuperview();
        window->addSubview(shown);
        window->didPresent(screen);
    }
}

void ViewController::dismissModalViewController() {
    if (presented_) {
        closePresented();
    } else if (parent_) {
        parent_->closePresented();
    }
}

void ViewController::closePresented() {
    ViewController& closing = *presented_;
    // Innermost first: if A shows B and B shows C, closing C puts B's view back in the window,
    // which is how the next line finds the window for B.
    if (closing.presented_) closing.closePresented();
    Window* window = closing.view_ ? closing.view_->window() : nullptr;
    presented_ = nullptr;
    closing.parent_ = nullptr;
    if (window) {
        closing.view_->removeFromSuperview();
        // viewHandle, not view_: a memory warning may have freed the covered presenter's view,
        // which is then loaded again.
        window->addSubview(viewHandle());
        window->didDismiss(closing);
    }
}

void ViewController::didReceiveMemoryWarning() {
    if (view_ && !view_->superview() && !parent_) {
        view_->controller_ = nullptr;
        view_.reset();
        viewDidUnload();
    }
}

}  // namespace pomelo::platform
