#include "platform/sdl/PauseOverlay.h"

#include "platform/Window.h"

namespace pomelo::platform::sdl {

namespace {

constexpr Color kDim = Color::rgb(0x000000, 150);
constexpr Color kText = Color::rgb(0xffffff);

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
    DrawCommand& dim = picture.emplace_back();
    dim.kind = DrawCommand::Kind::fill;
    dim.rect = Window::kScreenBounds;
    dim.color = kDim;
    appendText(picture, makeRect(0, 196, 320, 50), "Paused", 40, FontWeight::bold);
    appendText(picture, makeRect(0, 248, 320, 24), "Click or press a key to play on", 15,
               FontWeight::regular);
}

}  // namespace pomelo::platform::sdl
