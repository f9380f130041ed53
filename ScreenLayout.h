#pragma once

// Building blocks shared by the menu screens' layouts.

#include <functional>
#include <memory>
#include <string>

#include "Theme.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/View.h"

namespace pomelo::layout {

// A full-screen view on the menus' paper background.
std::shared_ptr<platform::View> makeMenuRoot();

enum class ButtonKind { primary, back };

// A button wired to `action`, named as the screen's operation is named.
std::shared_ptr<platform::Button> makeButton(platform::Rect frame, std::string title,
                                             std::string action, std::function<void()> handler,
                                             ButtonKind kind = ButtonKind::primary);

std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, std::string text,
                                           const platform::TextStyle& style);

// Where a screen's back button sits: the top-left corner, clear of the banner strip.
inline constexpr platform::Rect kBackButtonFrame = platform::makeRect(12, 14, 96, 40);

}  // namespace pomelo::layout
