// The title screen's layout: the logo, the game's name and the three ways on.

#include "Classes/PomeloViewController.h"
#include "ScreenLayout.h"
#include "platform/ImageView.h"

namespace pomelo {

using platform::makeRect;

// Builds the tree afresh on each call; the handlers capture this controller, so no button may be
// pressed after it is gone.
std::shared_ptr<platform::View> PomeloViewController::loadView() {
    auto root = layout::makeMenuRoot();
    root->addSubview(std::make_shared<platform::ImageView>(makeRect(40, 36, 240, 120), "logo"));
    root->addSubview(layout::makeLabel(makeRect(0, 158, 320, 52), "Pomelo", theme::kTitle));
    // A copy of the shared style, so centring and resizing it leave other captions alone.
    auto tagline = theme::kCaption;
    tagline.alignment = platform::TextAlignment::center;
    tagline.fontSize = 15;
    root->addSubview(layout::makeLabel(makeRect(0, 208, 320, 22), "Tilt. Catch. Dodge.", tagline));
    // Autoplay looks for "secondClick" before the other two names, which makes it choose Play
    // here.
    root->addSubview(layout::makeButton(makeRect(60, 250, 200, 52), "Play", "secondClick",
                                        [this] { secondClick(); }));
    root->addSubview(layout::makeButton(makeRect(60, 314, 200, 46), "How to play", "aboutClick",
                                        [this] { aboutClick(); }));
    // The buttons keep 12 points between them: the one above ends at 314 + 46 = 360, and this
    // starts at 372.
    root->addSubview(layout::makeButton(makeRect(60, 372, 200, 46), "Settings", "settingClick",
                                        [this] { settingClick(); }));
    return root;
}

}  // namespace pomelo
