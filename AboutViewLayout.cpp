// The About screen's layout: how to play, the controls, the version. The text keeps to the
// middle of the paper, above and between the fruit drawn in its lower corners, so that no
// line runs into them at any scale.

#include <string>

#include "AboutView.h"
#include "ScreenLayout.h"

namespace pomelo {

using platform::makeRect;

namespace {
constexpr const char* kHowToPlay =
    "Slide the cloud along the bottom of the sky to catch the falling pomelos: a point each. "
    "Dodge the spiky burrs: each one costs a life, and after three the game is over.";
// For a front end that names no controls of its own.
constexpr const char* kTiltToSteer = "Tilt to steer: the further the tilt, the faster the cloud.";
}  // namespace

std::shared_ptr<platform::View> AboutView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    root->addSubview(layout::makeBackButton("aboutClick", [this] { aboutClick(); }));
    root->addSubview(layout::makeLabel(makeRect(0, 62, 320, 36), "How to play", theme::kHeading));
    auto body = theme::kBody;
    body.fontSize = 14;
    root->addSubview(layout::makeLabel(makeRect(24, 100, 272, 92), kHowToPlay, body));
    auto subheading = theme::kHeading;
    subheading.fontSize = 19;
    root->addSubview(layout::makeLabel(makeRect(0, 196, 320, 28), "Controls", subheading));
    const std::string& controls = runtime_.controlsDescription();
    root->addSubview(layout::makeLabel(makeRect(24, 226, 272, 104),
                                       controls.empty() ? kTiltToSteer : controls, body));
    auto version = theme::kCaption;
    version.alignment = platform::TextAlignment::center;
    root->addSubview(layout::makeLabel(makeRect(90, 392, 140, 20),
                                       std::string("Version ") + POMELO_VERSION, version));
    return root;
}

}  // namespace pomelo
