/*
 * Builds each command in place at the end of the list and fills in the fields its kind uses. The
 * others keep their defaults, so commands made from equal input compare equal.
 */
#include "platform/DrawList.h"

namespace pomelo::platform {

void appendFill(DrawList& list, const Rect& rect, Color color) {
    DrawCommand& fill = list.emplace_back();
    fill.kind = DrawCommand::Kind::fill;
    fill.rect = rect;
    fill.color = color;
}

void appendImage(DrawList& list, const Rect& rect, const std::string& name, float lightness) {
    // Checked before the append, so that no blank command is left in the list.
    if (name.empty()) return;
    DrawCommand& image = list.emplace_back();
    image.kind = DrawCommand::Kind::image;
    image.rect = rect;
    image.name = name;
    image.lightness = lightness;
}

void appendText(DrawList& list, const Rect& rect, const std::string& text, const TextStyle& style) {
    // An empty text adds nothing, so a button without a title yields at most its image.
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

}  // namespace pomelo::platform
