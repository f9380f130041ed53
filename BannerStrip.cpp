#include "BannerStrip.h"

#include "Theme.h"

namespace pomelo {

// POMELO_AD_PUBLISHER_ID comes from the build, checked there to be 15 lowercase hex digits.
const char* const adPublisherId = POMELO_AD_PUBLISHER_ID;

namespace {
// The game's own banner: no advertising network serves the strip.
platform::BannerContent houseBanner() {
    return {"banner-art", "Play Pomelo: tilt, catch, dodge!", theme::kInk, theme::kBannerText};
}
}  // namespace

void installBannerStrip(platform::ViewController& screen,
                        std::shared_ptr<platform::BannerView>& bannerView) {
    platform::View& view = screen.view();
    const float height = view.frame().size.height;
    bannerView = std::make_shared<platform::BannerView>(
        platform::makeRect(0, height - kBannerHeight, kBannerWidth, kBannerHeight));
    bannerView->setPublisherId(adPublisherId);
    bannerView->setRootViewController(&screen);
    bannerView->setContent(houseBanner());
    view.addSubview(bannerView);
    bannerView->loadRequest(platform::AdRequest::defaultRequest());
}

}  // namespace pomelo
