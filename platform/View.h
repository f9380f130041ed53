#pragma once

// The view tree. A view owns its subviews (shared, because screens may hold some of the same
// views in properties); a subview points back at its superview without owning it.
//
// - The frame is in the superview's coordinates. Setting the centre moves the frame and keeps
//   its size.
// - A hidden view, and everything inside it, is not drawn and takes no touches; its geometry
//   still reads and writes as usual.
// - Subviews are kept in z-order: the last added lies on top.

#include <memory>
#include <vector>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Geometry.h"

namespace pomelo::platform {

class Button;
class ImageView;
class ViewController;
class Window;

class View {
  public:
    explicit View(Rect frame = {}) : center_(frame.center()), size_(frame.size) {}
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The centre is what the view stores, so that a centre set is read back exactly; the frame is
    // derived from it and the size.
    Rect frame() const {
        return {{center_.x - size_.width / 2, center_.y - size_.height / 2}, size_};
    }
    Point center() const { return center_; }
    void setCenter(Point center) { center_ = center; }
    Rect bounds() const { return {{0, 0}, size_}; }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    void setBackgroundColor(Color color) { background_ = color; }

    // Puts the view on top of this view's subviews, taking it from its old superview first.
    void addSubview(std::shared_ptr<View> view);
    void removeFromSuperview();
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    // The window at the root of this view's tree, if the tree is in one.
    Window* window();

    // The screen whose content this view is, if any.
    ViewController* viewController() const { return controller_; }

    // The deepest shown view under `p` (in this view's coordinates) that takes touches.
    View* hitTest(Point p);
    virtual bool takesTouches() const { return true; }

    // The kinds of view that the window and the front ends treat apart, asked of the view
    // itself: the browser's build leaves out run-time type information.
    virtual Button* asButton() { return nullptr; }
    virtual const Button* asButton() const { return nullptr; }
    virtual const ImageView* asImageView() const { return nullptr; }

    // Appends this view and its shown subviews, back to front. `origin` is where this view's
    // superview lies in window coordinates.
    void appendDrawCommands(DrawList& list, Point origin) const;

  protected:
    // What this view itself draws above its background, at `rect` in window coordinates.
    virtual void appendOwnDrawCommands(DrawList& list, const Rect& rect) const;
    virtual Window* asWindow() { return nullptr; }

  private:
    friend class ViewController;

    Point center_;
    Size size_;
    bool hidden_ = false;
    Color background_ = Color::clear();
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;
    ViewController* controller_ = nullptr;
};

}  // namespace pomelo::platform
