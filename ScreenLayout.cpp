/*
 * Builds the roots, buttons and labels that the screens' loadView methods put together. Each maker
 * returns a new object that is not yet in any view tree, so the caller must add it to one. Frames
 * and text styles come from the caller or from the theme.
 */
#include "ScreenLayout.h"

#include "platform/ImageView.h"
#include "platform/Window.h"

namespace pomelo::layout {

namespace {
// Spans x 12 to 108 and y 14 to 54, so a heading must start below y 54 to clear it.
constexpr platform::Rect kBackButtonFrame = platform::makeRect(12, 14, 96, 40);
}  // namespace

std::shared_ptr<platform::View> makeScreenRoot(std::string backdropImage) {
    auto root = std::make_shared<platform::View>(platform::Window::kScreenBounds);
    root->setBackgroundColor(theme::kPaper);
    // Goes in before the caller's views, so that they lie over the backdrop.
    root->addSubview(std::make_shared<platform::ImageView>(platform::Window::kScreenBounds,
                                                           std::move(backdropImage)));
    return root;
}

std::shared_ptr<platform::View> makeMenuRoot() {
    return makeScreenRoot("paper");
}

std::shared_ptr<platform::Button> makeButton(platform::Rect frame, std::string title,
                                             std::string action, std::function<void()> handler) {
    auto button = std::make_shared<platform::Button>(frame, std::move(title), theme::kButton);
    button->setImageName("button");
    button->setAction(std::move(action), std::move(handler));
    return button;
}

std::shared_ptr<platform::Button> makeBackButton(std::string action,
                                                 std::function<void()> handler) {
    // Works on a copy: the ink colour and size 17 apply to back buttons alone, and kButton keeps
    // its values for makeButton.
    platform::TextStyle style = theme::kButton;
    style.color = theme::kInk;
    style.fontSize = 17;
    auto button = std::make_shared<platform::Button>(kBackButtonFrame, "Back", style);
    button->setImageName("back");
    button->setAction(std::move(action), std::move(handler));
    return button;
}

std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, std::string text,
                                           const platform::TextStyle& style) {
    return std::make_shared<platform::Label>(frame, std::move(text), style);
}

}  // namespace pomelo::layout
