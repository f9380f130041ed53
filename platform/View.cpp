/*
 * Keeps the two ends of each tree link, the entry in subviews_ and the superview_ pointer, in step
 * as views move. Hit testing walks the tree front to back and drawing walks it back to front, each
 * converting coordinates level by level.
 */
#include "platform/View.h"

#include <algorithm>

namespace pomelo::platform {

View::~View() {
    // Subviews are shared and may outlive this view, so their back pointers must not dangle.
    for (const auto& child : subviews_) child->superview_ = nullptr;
}

void View::addSubview(std::shared_ptr<View> view) {
    if (!view || view.get() == this) return;
    // Keep it alive while it moves: its old superview may hold the only other reference.
    std::shared_ptr<View> keep = view;
    // This also covers a view already in this one: it is taken out and added again on top.
    view->removeFromSuperview();
    view->superview_ = this;
    subviews_.push_back(std::move(keep));
}

void View::removeFromSuperview() {
    if (!superview_) return;
    auto& siblings = superview_->subviews_;
    superview_ = nullptr;
    // Erasing may drop the last reference to this view, so nothing touches `this` afterwards.
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::shared_ptr<View>& v) { return v.get() == this; });
    if (it != siblings.end()) siblings.erase(it);
}

Window* View::window() {
    View* root = this;
    while (root->superview_) root = root->superview_;
    return root->asWindow();
}

View* View::hitTest(Point p) {
    // A point outside the bounds ends the search here, so a part of a subview that sticks out
    // cannot be hit.
    if (hidden_ || !bounds().contains(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View& child = **it;
        const Rect frame = child.frame();
        const Point local{p.x - frame.origin.x, p.y - frame.origin.y};
        // The last added is tried first, so the topmost of overlapping subviews wins.
        if (View* hit = child.hitTest(local)) return hit;
    }
    return takesTouches() ? this : nullptr;
}

void View::appendDrawCommands(DrawList& list, Point origin) const {
    if (hidden_) return;
    const Rect frame = this->frame();
    const Rect rect{{origin.x + frame.origin.x, origin.y + frame.origin.y}, frame.size};
    if (!background_.isClear()) appendFill(list, rect, background_);
    appendOwnDrawCommands(list, rect);
    for (const auto& child : subviews_) child->appendDrawCommands(list, rect.origin);
}

void View::appendOwnDrawCommands(DrawList&, const Rect&) const {}

}  // namespace pomelo::platform
