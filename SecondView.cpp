/*
 * Presents one of three connected game screens modally, and closes the menu through its presenter.
 */
#include "SecondView.h"

#include "BannerStrip.h"

namespace pomelo {

SecondView::~SecondView() {
    bannerView_.reset();
}

void SecondView::viewDidLoad() {
    ViewController::viewDidLoad();
    installBannerStrip(*this, bannerView_);
}

void SecondView::easyClick() {
    // The pointer is dereferenced here, so easyView must be connected before the button can be
    // tapped.
    presentModalViewController(*easyView);
}

void SecondView::mediumClick() {
    presentModalViewController(*mediumView);
}

void SecondView::hardClick() {
    presentModalViewController(*hardView);
}

void SecondView::secondClick() {
    // Without a presenter the tap does nothing.
    if (ViewController* presenter = parentViewController()) presenter->dismissModalViewController();
}

}  // namespace pomelo
