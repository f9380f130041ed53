#pragma once

// Building blocks shared by every screen's layout.

#include <functional>
#include <memory>
#include <string>

#include "Theme.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"

namespace pomelo::layout {

// A full-screen view: the paper colour under a full-screen backdrop image.
std::shared_ptr<platform::View> makeScreenRoot(std::string backdropImage);
// The menus' screen root, on paper.
std::shared_ptr<platform::View> makeMenuRoot();

// A button wired to `action`, named as the screen's operation is named.
std::shared_ptr<platform::Button> makeButton(platform::Rect frame, std::string title,
                                             std::string action, std::function<void()> handler);

// A screen's way back: a back button in the top-left corner, clear of the banner strip.
std::shared_ptr<platform::Button> makeBackButton(std::string action, std::function<void()> handler);

std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, std::string text,
                                           const platform::TextStyle& style);

}  // namespace pomelo::layout
