#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace pomelo::platform {

void appendText(DrawList& list, const Rect& rect, const std::string& text, const TextStyle& style) {
    if (text.empty()) return;
    DrawCommand& command = list.emplace_back();
    command.kind = DrawCommand::Kind::text;
    command.rect = rect;
    command.color = style.color;
    command.name = text;
    command.fontSize = style.fontSize;
    command.weight = style.weight;
    command.alignment = style.alignment;
    command.wraps = style.wrapping == TextWrapping::atWidth;
}

void ImageView::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    if (imageName_.empty()) return;
    DrawCommand& command = list.emplace_back();
    command.kind = DrawCommand::Kind::image;
    command.rect = rect;
    command.name = imageName_;
}

void Label::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    appendText(list, rect, text_, style_);
}

Button::Button(Rect frame, std::string title, TextStyle titleStyle)
    : View(frame), title_(std::move(title)), titleStyle_(titleStyle) {
    titleStyle_.alignment = TextAlignment::center;
}

void Button::setAction(std::string name, Action action) {
    actionName_ = std::move(name);
    action_ = std::move(action);
}

void Button::press() const {
    // Copy first: an action may replace the button's own action, or close the screen it is on.
    if (Action action = action_) action();
}

void Button::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    if (!imageName_.empty()) {
        DrawCommand& image = list.emplace_back();
        image.kind = DrawCommand::Kind::image;
        image.rect = rect;
        image.name = imageName_;
    }
    appendText(list, rect, title_, titleStyle_);
}

}  // namespace pomelo::platform
