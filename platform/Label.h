#pragma once

#include <string>

#include "platform/View.h"

namespace pomelo::platform {

// One text in a frame. Setting the text replaces it. Touches pass through a label.
class Label : public View {
  public:
    explicit Label(Rect frame, std::string text = {}, TextStyle style = {})
        : View(frame), text_(std::move(text)), style_(style) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const TextStyle& style() const { return style_; }
    bool takesTouches() const override { return false; }

  protected:
    void appendOwnDrawCommands(DrawList& list, const Rect& rect) const override;

  private:
    std::string text_;
    TextStyle style_;
};

}  // namespace pomelo::platform
