#include "ScreenLayout.h"

#include "platform/ImageView.h"
#include "platform/Window.h"

namespace pomelo::layout {

std::shared_ptr<platform::View> makeMenuRoot() {
    auto root = std::make_shared<platform::View>(platform::Window::kScreenBounds);
    root->setBackgroundColor(theme::kPaper);
    root->addSubview(
        std::make_shared<platform::ImageView>(platform::Window::kScreenBounds, "paper"));
    return root;
}

std::shared_ptr<platform::Button> makeButton(platform::Rect frame, std::string title,
                                             std::string action, std::function<void()> handler,
                                             ButtonKind kind) {
    platform::TextStyle style = theme::kButton;
    if (kind == ButtonKind::back) {
        style.color = theme::kInk;
        style.fontSize = 17;
    }
    auto button = std::make_shared<platform::Button>(frame, std::move(title), style);
    button->setImageName(kind == ButtonKind::back ? "back" : "button");
    button->setAction(std::move(action), std::move(handler));
    return button;
}

std::shared_ptr<platform::Label> makeLabel(platform::Rect frame, std::string text,
                                           const platform::TextStyle& style) {
    return std::make_shared<platform::Label>(frame, std::move(text), style);
}

}  // namespace pomelo::layout
