#include "SecondView.h"

#include "BannerStrip.h"
#include "ScreenLayout.h"

namespace pomelo {

using platform::makeRect;

SecondView::~SecondView() {
    bannerView_.reset();
}

void SecondView::viewDidLoad() {
    ViewController::viewDidLoad();
    installBannerStrip(*this, bannerView_);
}

void SecondView::easyClick() {
    presentModalViewController(*easyView);
}

void SecondView::mediumClick() {
    presentModalViewController(*mediumView);
}

void SecondView::hardClick() {
    presentModalViewController(*hardView);
}

void SecondView::secondClick() {
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

std::shared_ptr<platform::View> SecondView::loadView() {
    auto root = layout::makeMenuRoot();
    view_ = root.get();
    root->addSubview(layout::makeButton(
        layout::kBackButtonFrame, "Back", "secondClick", [this] { secondClick(); },
        layout::ButtonKind::back));
    root->addSubview(
        layout::makeLabel(makeRect(0, 78, 320, 40), "Choose a level", theme::kHeading));
    auto hint = theme::kCaption;
    hint.alignment = platform::TextAlignment::center;
    root->addSubview(
        layout::makeLabel(makeRect(0, 118, 320, 22), "Only the falling speed changes.", hint));
    root->addSubview(layout::makeButton(makeRect(60, 170, 200, 56), "Easy", "easyClick",
                                        [this] { easyClick(); }));
    root->addSubview(layout::makeButton(makeRect(60, 246, 200, 56), "Medium", "mediumClick",
                                        [this] { mediumClick(); }));
    root->addSubview(layout::makeButton(makeRect(60, 322, 200, 56), "Hard", "hardClick",
                                        [this] { hardClick(); }));
    return root;
}

}  // namespace pomelo
