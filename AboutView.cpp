#include "AboutView.h"

#include "ScreenLayout.h"

namespace pomelo {

using platform::makeRect;

namespace {
constexpr const char* kHowToPlay =
    "Slide the cloud along the bottom of the sky to catch the falling pomelos: each one is a "
    "point. Dodge the spiky burrs: each burr you catch costs one of your three lives. When the "
    "lives run out, the game is over.";
constexpr const char* kControls =
    "Tilt to steer. On a computer: hold Left or Right (or A and D); tilt a gamepad that has a "
    "motion sensor, or push its left stick; or replay a recorded tilt with --tilt-file. The "
    "further the tilt, the faster the cloud.";
}  // namespace

void AboutView::aboutClick() {
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

std::shared_ptr<platform::View> AboutView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    root->addSubview(layout::makeButton(
        layout::kBackButtonFrame, "Back", "aboutClick", [this] { aboutClick(); },
        layout::ButtonKind::back));
    root->addSubview(layout::makeLabel(makeRect(0, 66, 320, 40), "How to play", theme::kHeading));
    root->addSubview(layout::makeLabel(makeRect(24, 112, 272, 130), kHowToPlay, theme::kBody));
    auto subheading = theme::kHeading;
    subheading.fontSize = 19;
    root->addSubview(layout::makeLabel(makeRect(0, 250, 320, 30), "Controls", subheading));
    root->addSubview(layout::makeLabel(makeRect(24, 282, 272, 150), kControls, theme::kBody));
    return root;
}

}  // namespace pomelo
