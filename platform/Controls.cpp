#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace pomelo::platform {

void ImageView::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    appendImage(list, rect, imageName_);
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
    // Pressed, the button sinks: a deeper shade of its own colour and the title pushed down,
    // as a key goes in.
    constexpr float kPressedLightness = 0.8f;
    constexpr float kPressedDepth = 1;
    appendImage(list, rect, imageName_, highlighted_ ? kPressedLightness : kAsItIs);
    Rect titleRect = rect;
    if (highlighted_) titleRect.origin.y += kPressedDepth;
    appendText(list, titleRect, title_, titleStyle_);
}

}  // namespace pomelo::platform
