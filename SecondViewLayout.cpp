// The difficulty menu's layout: a heading, a hint and one button per level.

#include "ScreenLayout.h"
#include "SecondView.h"

namespace pomelo {

using platform::makeRect;

std::shared_ptr<platform::View> SecondView::loadView() {
    auto root = layout::makeMenuRoot();
    // A borrowed pointer: the returned shared pointer is what keeps the root alive.
    view_ = root.get();
    root->addSubview(layout::makeBackButton("secondClick", [this] { secondClick(); }));
    root->addSubview(
        layout::makeLabel(makeRect(0, 78, 320, 40), "Choose a level", theme::kHeading));
    // kCaption is aligned left, so a copy is centred across the full 320 width.
    auto hint = theme::kCaption;
    hint.alignment = platform::TextAlignment::center;
    root->addSubview(
        layout::makeLabel(makeRect(0, 118, 320, 22), "Only the falling speed changes.", hint));
    // The three buttons share x 60 and width 200, which leaves 60 on either side of the 320
    // screen. Tops step by 76, height 56 plus a gap of 20: 170, 246, 322.
    root->addSubview(layout::makeButton(makeRect(60, 170, 200, 56), "Easy", "easyClick",
                                        [this] { easyClick(); }));
    root->addSubview(layout::makeButton(makeRect(60, 246, 200, 56), "Medium", "mediumClick",
                                        [this] { mediumClick(); }));
    root->addSubview(layout::makeButton(makeRect(60, 322, 200, 56), "Hard", "hardClick",
                                        [this] { hardClick(); }));
    return root;
}

}  // namespace pomelo
