#include "SettingView.h"

#include "ScreenLayout.h"

namespace pomelo {

using platform::makeRect;

namespace {
constexpr const char* kNothingToSet =
    "Nothing to set here. Every game starts with three lives and a score of zero, the cloud "
    "always answers the tilt the same way, and Pomelo keeps no files: no scores, no settings, "
    "nothing about you.";
constexpr const char* kLevels =
    "Want it harder? Pick Medium or Hard on the level menu: the pomelos and burrs fall faster.";
}  // namespace

void SettingView::settingClick() {
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

std::shared_ptr<platform::View> SettingView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    root->addSubview(layout::makeButton(
        layout::kBackButtonFrame, "Back", "settingClick", [this] { settingClick(); },
        layout::ButtonKind::back));
    root->addSubview(layout::makeLabel(makeRect(0, 66, 320, 40), "Settings", theme::kHeading));
    root->addSubview(layout::makeLabel(makeRect(24, 120, 272, 140), kNothingToSet, theme::kBody));
    root->addSubview(layout::makeLabel(makeRect(24, 280, 272, 90), kLevels, theme::kBody));
    return root;
}

}  // namespace pomelo
