/*
 * Runs the title screen, whose button handlers each present a screen connected beforehand. Those
 * pointers start as null and are dereferenced here, so they must be set before a button can be
 * pressed.
 */
#include "Classes/PomeloViewController.h"

#include "AboutView.h"
#include "BannerStrip.h"
#include "SecondView.h"
#include "SettingView.h"

namespace pomelo {

PomeloViewController::~PomeloViewController() {
    bannerView_.reset();
}

void PomeloViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Each newly loaded view gets a new banner, replacing the one still held from an earlier view.
    installBannerStrip(*this, bannerView_);
}

void PomeloViewController::didReceiveMemoryWarning() {
    ViewController::didReceiveMemoryWarning();
}

// Deliberately empty: the title screen lets go of nothing when its view is freed.
void PomeloViewController::viewDidUnload() {}

void PomeloViewController::secondClick() {
    presentModalViewController(*secondView);
}

void PomeloViewController::aboutClick() {
    presentModalViewController(*aboutView);
}

void PomeloViewController::settingClick() {
    presentModalViewController(*settingView);
}

void PomeloViewController::launchDashboard() {}

}  // namespace pomelo
