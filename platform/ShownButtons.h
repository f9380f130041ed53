#pragma once

// The buttons a player can reach on a screen: those shown, with no hidden view around them, in
// reading order (top to bottom, then left to right), each with its frame in window points.

#include <memory>
#include <vector>

#include "platform/Button.h"

namespace pomelo::platform {

struct ShownButton {
    std::shared_ptr<Button> button;
    Rect frame;  // in window points
};

// The shown buttons inside `screen`, whose superview lies at `origin` in window points.
std::vector<ShownButton> shownButtons(const std::shared_ptr<View>& screen, Point origin = {});

// The entry for `button` in `buttons`, or null when it is not among them.
const ShownButton* findShown(const std::vector<ShownButton>& buttons, const Button* button);

}  // namespace pomelo::platform
