// The About screen's layout: how to play, and every way to steer.

#include "AboutView.h"
#include "ScreenLayout.h"

namespace pomelo {

using platform::makeRect;

namespace {
// "Three lives" repeats the count a game shows as "3" when it starts; text and game have to change
// together.
constexpr const char* kHowToPlay =
    "Slide the cloud along the bottom of the sky to catch the falling pomelos: each one is a "
    "point. Dodge the spiky burrs: each burr you catch costs one of your three lives. When the "
    "lives run out, the game is over.";
constexpr const char* kControls =
    "Tilt to steer: the further the tilt, the faster the cloud. Without a motion sensor, hold "
    "Left or Right (or A and D), or in a browser a finger on the left or right half of the "
    "screen; a gamepad's left stick or motion sensor, or a recorded tilt (--tilt-file), steers "
    "too. Bots play from a script of taps and tilts: see --headless.";
}  // namespace

// Builds a new view tree on each call and hands it to the caller. The view_ pointer set here does
// not keep the root alive.
std::shared_ptr<platform::View> AboutView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    // Autoplay finds this button by the action name "aboutClick"; under another name it would find
    // no way back from this screen.
    root->addSubview(layout::makeBackButton("aboutClick", [this] { aboutClick(); }));
    root->addSubview(layout::makeLabel(makeRect(0, 62, 320, 36), "How to play", theme::kHeading));
    // A copy, so the smaller font stays on this screen and the shared theme keeps its own size.
    auto body = theme::kBody;
    body.fontSize = 14;
    root->addSubview(layout::makeLabel(makeRect(24, 100, 272, 120), kHowToPlay, body));
    auto subheading = theme::kHeading;
    subheading.fontSize = 19;
    root->addSubview(layout::makeLabel(makeRect(0, 222, 320, 28), "Controls", subheading));
    root->addSubview(layout::makeLabel(makeRect(24, 252, 272, 170), kControls, body));
    return root;
}

}  // namespace pomelo
