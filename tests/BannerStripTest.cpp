/*
 * Checks that the banner strip is placed by the height of the view it is installed in, not by a
 * fixed position.
 */
#include <gtest/gtest.h>

#include "BannerStrip.h"
#include "platform/View.h"
#include "platform/ViewController.h"

namespace pomelo {
namespace {

using platform::makeRect;

// A screen whose view comes out 460 points high, as under a status bar.
class ShortScreen final : public platform::ViewController {
  public:
    std::string_view className() const override { return "ShortScreen"; }
    std::shared_ptr<platform::BannerView> banner;

  protected:
    std::shared_ptr<platform::View> loadView() override {
        return std::make_shared<platform::View>(makeRect(0, 20, 300, 460));
    }
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        installBannerStrip(*this, banner);
    }
};

TEST(BannerStrip, StandsOnTheBottomOfTheViewWhateverItsSize) {
    ShortScreen screen;
    // The first call loads the view, which runs viewDidLoad() and so fills banner.
    screen.view();
    // 460 - 50 = 410, counted inside the view, so its own y of 20 does not matter.
    EXPECT_EQ(screen.banner->frame(), makeRect(0, 410, 320, 50));
}

}  // namespace
}  // namespace pomelo
