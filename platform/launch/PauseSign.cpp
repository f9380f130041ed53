#include "platform/launch/PauseSign.h"

#include <string>

#include "platform/Window.h"

namespace pomelo::platform {

namespace {

// The picture stays in view behind a dimming veil; the words stand on an opaque band of their
// own, so that nothing behind them (the Start button sits right there) shows between them.
constexpr Color kDim = Color::rgb(0x000000, 150);
constexpr Color kBand = Color::rgb(0x14161f);
constexpr Color kText = Color::rgb(0xffffff);
constexpr TextStyle kHeading{40, kText, FontWeight::bold, TextAlignment::center,
                             TextWrapping::singleLine};
constexpr TextStyle kHint{15, kText, FontWeight::regular, TextAlignment::center,
                          TextWrapping::singleLine};

constexpr Color kFaintBand = Color::rgb(0x000000, 80);
constexpr TextStyle kFaintLine{10, Color::rgb(0xffffff, 230), FontWeight::regular,
                               TextAlignment::center, TextWrapping::singleLine};

}  // namespace

void appendBotSign(DrawList& picture, std::string_view takeOver) {
    appendFill(picture, makeRect(0, 0, 320, 15), kFaintBand);
    appendText(picture, makeRect(0, 1, 320, 13), std::string(takeOver), kFaintLine);
}

void appendPauseSign(DrawList& picture, std::string_view hint) {
    appendFill(picture, Window::kScreenBounds, kDim);
    appendFill(picture, makeRect(0, 160, 320, 150), kBand);
    appendText(picture, makeRect(0, 196, 320, 50), "Paused", kHeading);
    appendText(picture, makeRect(0, 248, 320, 24), std::string(hint), kHint);
}

}  // namespace pomelo::platform
