#include "platform/BannerView.h"

#include "platform/Label.h"

namespace pomelo::platform {

namespace {
constexpr Color kStripColor = Color::rgb(0x2b2d42);
constexpr float kArtSize = 40;
}  // namespace

BannerView::BannerView(Rect frame) : View(frame) {}

void BannerView::loadRequest(const AdRequest&) {
    loaded_ = true;
    setBackgroundColor(kStripColor);
}

void BannerView::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    if (!loaded_) return;
    // The house banner: the game's own art on the left, a line about the game beside it.
    const float inset = (rect.size.height - kArtSize) / 2;
    DrawCommand& art = list.emplace_back();
    art.kind = DrawCommand::Kind::image;
    art.rect = {{rect.origin.x + 10, rect.origin.y + inset}, {kArtSize, kArtSize}};
    art.name = "banner-art";
    const Rect textRect{{rect.origin.x + 60, rect.origin.y},
                        {rect.size.width - 70, rect.size.height}};
    appendText(list, textRect, "Play Pomelo: tilt, catch, dodge!",
               {13, Color::rgb(0xf8f4e3), FontWeight::bold, TextAlignment::left, true});
}

}  // namespace pomelo::platform
