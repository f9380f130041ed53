/*
 * Draws an image and a line of text on a strip, with nothing of its own until a request is loaded.
 * Content may be set before or after the request; in both orders the background colour ends up as
 * the content's.
 */
#include "platform/BannerView.h"

namespace pomelo::platform {

namespace {
constexpr float kImageSize = 40;
constexpr float kFontSize = 13;
}  // namespace

BannerView::BannerView(Rect frame) : View(frame) {}

void BannerView::setContent(BannerContent content) {
    content_ = std::move(content);
    if (loaded_) setBackgroundColor(content_.backgroundColor);
}

void BannerView::loadRequest(const AdRequest&) {
    loaded_ = true;
    setBackgroundColor(content_.backgroundColor);
}

void BannerView::appendOwnDrawCommands(DrawList& list, const Rect& rect) const {
    if (!loaded_) return;
    // The image stands square and centred on the strip's height; the text takes the rest.
    const float inset = (rect.size.height - kImageSize) / 2;
    appendImage(list, {{rect.origin.x + 10, rect.origin.y + inset}, {kImageSize, kImageSize}},
                content_.imageName);
    // The text starts at 60, after a margin of 10, the image's 40 and a gap of 10; taking 70 off
    // the width leaves 10 free on the right.
    const Rect textRect{{rect.origin.x + 60, rect.origin.y},
                        {rect.size.width - 70, rect.size.height}};
    appendText(list, textRect, content_.text,
               {kFontSize, content_.textColor, FontWeight::bold, TextAlignment::left,
                TextWrapping::atWidth});
}

}  // namespace pomelo::platform
