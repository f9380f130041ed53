#include "platform/ShownButtons.h"

#include <algorithm>

namespace pomelo::platform {

namespace {

void collect(const std::shared_ptr<View>& view, Point origin, std::vector<ShownButton>& out) {
    if (view->isHidden()) return;
    const Rect frame = view->frame();
    const Rect inWindow{{origin.x + frame.origin.x, origin.y + frame.origin.y}, frame.size};
    if (Button* button = view->asButton()) {
        out.push_back({std::shared_ptr<Button>(view, button), inWindow});
    }
    for (const auto& child : view->subviews()) collect(child, inWindow.origin, out);
}

}  // namespace

std::vector<ShownButton> shownButtons(const std::shared_ptr<View>& screen, Point origin) {
    std::vector<ShownButton> buttons;
    if (screen) collect(screen, origin, buttons);
    const auto above = [](const ShownButton& a, const ShownButton& b) {
        if (a.frame.minY() != b.frame.minY()) return a.frame.minY() < b.frame.minY();
        return a.frame.minX() < b.frame.minX();
    };
    // A screen shows a handful of buttons: each in turn goes in after every one before it in
    // reading order or on the very same spot, as std::stable_sort leaves them, without the
    // merging and the buffer that came with it (2.8 KB of the browser game's wasm).
    for (auto next = buttons.begin(); next != buttons.end(); ++next) {
        std::rotate(std::upper_bound(buttons.begin(), next, *next, above), next, next + 1);
    }
    return buttons;
}

// The result points into `buttons`, so the caller must keep that vector alive and unchanged while
// using it.
const ShownButton* findShown(const std::vector<ShownButton>& buttons, const Button* button) {
    if (!button) return nullptr;
    const auto it = std::find_if(buttons.begin(), buttons.end(), [button](const ShownButton& b) {
        return b.button.get() == button;
    });
    return it == buttons.end() ? nullptr : &*it;
}

}  // namespace pomelo::platform
