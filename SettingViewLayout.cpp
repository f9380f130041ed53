// The Settings screen's layout: why there is nothing to set, and where the harder levels are.

#include "ScreenLayout.h"
#include "SettingView.h"

namespace pomelo {

using platform::makeRect;

namespace {
// Adjacent literals join into one string, so each piece but the last ends in a space. The three
// lives named here must agree with GameScreen::kStartingLives.
constexpr const char* kNothingToSet =
    "Nothing to set here. Every game starts with three lives and a score of zero, the cloud "
    "always answers the tilt the same way, and Pomelo keeps no files: no scores, no settings, "
    "nothing about you.";
constexpr const char* kLevels =
    "Want it harder? Pick Medium or Hard on the level menu: the pomelos and burrs fall faster.";
}  // namespace

std::shared_ptr<platform::View> SettingView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    root->addSubview(layout::makeBackButton("settingClick", [this] { settingClick(); }));
    root->addSubview(layout::makeLabel(makeRect(0, 66, 320, 40), "Settings", theme::kHeading));
    // Both paragraphs rely on kBody wrapping at the frame's width: 272 with margins of 24 fills
    // 320. This one ends at y 260, leaving 20 before the next at 280.
    root->addSubview(layout::makeLabel(makeRect(24, 120, 272, 140), kNothingToSet, theme::kBody));
    root->addSubview(layout::makeLabel(makeRect(24, 280, 272, 90), kLevels, theme::kBody));
    return root;
}

}  // namespace pomelo
