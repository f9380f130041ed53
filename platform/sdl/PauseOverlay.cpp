#include "platform/sdl/PauseOverlay.h"

#include "platform/Window.h"

namespace pomelo::platform::sdl {

namespace {

// The picture stays in view behind a dimming veil; the words stand on a dark band of their
// own, so that no picture behind them makes them hard to read.
constexpr Color kDim = Color::rgb(0x000000, 150);
constexpr Color kBand = Color::rgb(0x14161f, 230);
constexpr Color kText = Color::rgb(0xffffff);

void appendFill(DrawList& list, Rect rect, Color color) {
    DrawCommand& command = list.emplace_back();
    command.kind = DrawCommand::Kind::fill;
    command.rect = rect;
    command.color = color;
}

void appendText(DrawList& list, Rect rect, const char* text, float size, FontWeight weight) {
    DrawCommand& command = list.emplace_back();
    command.kind = DrawCommand::Kind::text;
    command.rect = rect;
    command.color = kText;
    command.name = text;
    command.fontSize = size;
    command.weight = weight;
    command.alignment = TextAlignment::center;
}

}  // namespace

void appendPauseOverlay(DrawList& picture) {
    appendFill(picture, Window::kScreenBounds, kDim);
    appendFill(picture, makeRect(0, 160, 320, 150), kBand);
    appendText(picture, makeRect(0, 196, 320, 50), "Paused", 40, FontWeight::bold);
    appendText(picture, makeRect(0, 248, 320, 24), "Click or press a key to play on", 15,
               FontWeight::regular);
}

}  // namespace pomelo::platform::sdl
