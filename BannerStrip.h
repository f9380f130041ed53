#pragma once

// The banner strip along the bottom of a screen's view: 320 x 50, above everything else on it.
// Installed from a screen's load hook, once per loaded view.

#include <memory>

#include "platform/BannerView.h"
#include "platform/ViewController.h"

namespace pomelo {

inline constexpr float kBannerWidth = 320;
inline constexpr float kBannerHeight = 50;

// The publisher identifier every banner is configured with; set when the game is built.
extern const char* const adPublisherId;

// Creates the banner for `screen`'s view, stores it in `bannerView`, configures it and starts
// it. The view must be loaded.
void installBannerStrip(platform::ViewController& screen,
                        std::shared_ptr<platform::BannerView>& bannerView);

}  // namespace pomelo
