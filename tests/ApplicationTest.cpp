/*
 * Plays the game from the launch on by pressing buttons in the key window, and checks which screen
 * is then on top, what the screens keep and when their banners exist. Each test gets a fixture of
 * its own, so it begins with a fresh launch on the title screen. A press goes to the button found
 * in the window, its action changes the screens, and the outcome is read back through top() or
 * from the screens that ui hands out. Presses take effect at once; only the test that plays a game
 * to its end has to run the runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BannerStrip.h"
#include "Classes/MainInterface.h"
#include "TestSupport.h"
#include "platform/Application.h"

namespace pomelo {
namespace {

using platform::makeRect;

// The members are built in the order they stand: app needs the runtime, and ui and window are
// references into app, so they must stay below it.
class ApplicationTest : public ::testing::Test {
  protected:
    testing::ManualRuntime runtime;
    platform::Application app{*runtime, &loadMainInterface};
    // The cast is unchecked and relies on loadMainInterface having made a PomeloMainInterface.
    PomeloMainInterface& ui = static_cast<PomeloMainInterface&>(app.mainInterface());
    platform::Window& window = *app.keyWindow();

    // The assertion leaves only this function: a missing button is reported with the screen on
    // top, and the calling test goes on with its next line.
    void press(const std::string& action) {
        platform::Button* button = window.findButton(action);
        ASSERT_NE(button, nullptr) << "no shown button for " << action << " on "
                                   << window.topViewController()->className();
        button->press();
    }
    std::string top() const { return std::string(window.topViewController()->className()); }
};

TEST_F(ApplicationTest, LaunchShowsTheTitleScreenInTheKeyWindow) {
    EXPECT_TRUE(window.isKeyWindow());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(&window, ui.delegate().window().get());
    ASSERT_EQ(window.subviews().size(), 1u);
    EXPECT_EQ(window.subviews()[0].get(), &ui.titleScreen().view());
    EXPECT_EQ(top(), "PomeloViewController");
}

TEST_F(ApplicationTest, EveryScreenIsReachedAndLeftTheWayTheMenusSay) {
    struct Step {
        const char* press;
        const char* shows;
    };
    // The steps build on each other. The same action opens a screen and closes it again, so
    // aboutClick is first found on the title screen and then on AboutView.
    const Step tour[] = {
        {"aboutClick", "AboutView"},     {"aboutClick", "PomeloViewController"},
        {"settingClick", "SettingView"}, {"settingClick", "PomeloViewController"},
        {"secondClick", "SecondView"},   {"easyClick", "EasyView"},
    };
    for (const auto& step : tour) {
        press(step.press);
        EXPECT_EQ(top(), step.shows) << "after " << step.press;
    }
    // A game screen has no way back but the end of a game.
    EXPECT_EQ(window.findButton("secondClick"), nullptr);
    ui.easyView().dismissModalViewController();
    EXPECT_EQ(top(), "SecondView");
    for (const auto& [action, shows] :
         {std::pair{"mediumClick", "MediumView"}, {"hardClick", "HardView"}}) {
        press(action);
        EXPECT_EQ(top(), shows);
        // The difficulty menu has to be on top again before the next press can find its button.
        window.topViewController()->dismissModalViewController();
    }
    press("secondClick");
    EXPECT_EQ(top(), "PomeloViewController");
}

TEST_F(ApplicationTest, ScreensAreMadeOnceAndShownAgainAsTheyWereLeft) {
    press("secondClick");
    platform::View* menuView = &ui.secondView().view();
    // Holding the banner keeps its address from being reused, so the comparison below cannot
    // mistake a new banner for the old one.
    auto banner = ui.secondView().bannerView();
    press("easyClick");
    // An x of 77 is a mark that a newly built view would not carry, as the layout puts the cloud
    // at 160.
    ui.easyView().cloud()->setCenter({77, ui.easyView().cloud()->center().y});
    ui.easyView().dismissModalViewController();
    press("secondClick");

    // The press before this one closed the menu; this one opens it again from the title screen.
    press("secondClick");
    EXPECT_EQ(window.topViewController(), &ui.secondView());
    EXPECT_EQ(&ui.secondView().view(), menuView);
    EXPECT_EQ(ui.secondView().bannerView(), banner);
    press("easyClick");
    EXPECT_EQ(window.topViewController(), &ui.easyView());
    EXPECT_EQ(ui.easyView().cloud()->center().x, 77);
}

TEST_F(ApplicationTest, LaunchDashboardChangesNothing) {
    platform::DrawList before;
    platform::DrawList after;
    window.buildDrawList(before);
    ui.titleScreen().launchDashboard();
    window.buildDrawList(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(top(), "PomeloViewController");
}

TEST_F(ApplicationTest, AGamesEndShowsTheDifficultyMenu) {
    press("secondClick");
    press("hardClick");
    press("tapStart");
    // Park the cloud right under every fall line the random numbers can draw, in turn, until
    // three burrs are caught: simplest is to follow banana2.
    for (int i = 0; i < 100'000 && window.topViewController() == &ui.hardView(); ++i) {
        // The line is read anew in each step because every respawn may draw another x. The cloud
        // keeps its own y, so banana2 falls onto it, and each catch costs one of the three lives.
        const float x = ui.hardView().banana2()->center().x;
        ui.hardView().cloud()->setCenter({x, ui.hardView().cloud()->center().y});
        runtime.run(0.01);
    }
    EXPECT_EQ(top(), "SecondView");
    EXPECT_FALSE(ui.hardView().startButton()->isHidden());
}

TEST_F(ApplicationTest, ABannerIsMadeWhenItsScreenIsFirstShown) {
    EXPECT_NE(ui.titleScreen().bannerView(), nullptr) << "the title screen shows at launch";
    // Asking ui for a screen does not load its view, so these checks do not bring about the banner
    // they look for.
    EXPECT_EQ(ui.secondView().bannerView(), nullptr);
    EXPECT_EQ(ui.easyView().bannerView(), nullptr);
    press("secondClick");
    EXPECT_NE(ui.secondView().bannerView(), nullptr);
    EXPECT_EQ(ui.easyView().bannerView(), nullptr);
    EXPECT_EQ(ui.mediumView().bannerView(), nullptr);
    press("mediumClick");
    EXPECT_NE(ui.mediumView().bannerView(), nullptr);
    EXPECT_EQ(ui.easyView().bannerView(), nullptr);
    EXPECT_EQ(ui.hardView().bannerView(), nullptr);
}

TEST_F(ApplicationTest, TitleScreenKeepsItsBannerWhenItsViewIsFreedAndGetsANewOneWithTheNextView) {
    PomeloViewController& title = ui.titleScreen();
    // This reference outlives the title screen's own, so the old banner can still be compared and
    // asked for its superview at the end.
    const std::shared_ptr<platform::BannerView> first = title.bannerView();
    title.didReceiveMemoryWarning();
    EXPECT_TRUE(title.isViewLoaded()) << "a shown view is kept";

    // With AboutView on top the title view is no longer shown, and the same warning now frees it.
    press("aboutClick");
    title.didReceiveMemoryWarning();
    EXPECT_FALSE(title.isViewLoaded());
    EXPECT_EQ(title.bannerView(), first) << "the title screen lets go of nothing";

    press("aboutClick");
    EXPECT_EQ(top(), "PomeloViewController");
    ASSERT_NE(title.bannerView(), nullptr);
    EXPECT_NE(title.bannerView(), first);
    EXPECT_EQ(title.view().subviews().back(), title.bannerView());
    EXPECT_EQ(title.bannerView()->frame(), makeRect(0, 430, 320, 50));
    EXPECT_TRUE(title.bannerView()->hasLoaded());
    EXPECT_EQ(first->superview(), nullptr);
}

TEST_F(ApplicationTest, FiveScreensCarryOneBannerOnTopAlongTheBottom) {
    // Every screen that carries a banner must have been shown once, or its pointer in the table
    // below would be null.
    press("secondClick");
    press("easyClick");
    ui.easyView().dismissModalViewController();
    press("mediumClick");
    ui.mediumView().dismissModalViewController();
    press("hardClick");
    ui.hardView().dismissModalViewController();
    press("secondClick");
    press("aboutClick");
    press("aboutClick");
    press("settingClick");
    press("settingClick");

    const std::pair<platform::ViewController*, platform::BannerView*> carriers[] = {
        {&ui.titleScreen(), ui.titleScreen().bannerView().get()},
        {&ui.secondView(), ui.secondView().bannerView().get()},
        {&ui.easyView(), ui.easyView().bannerView().get()},
        {&ui.mediumView(), ui.mediumView().bannerView().get()},
        {&ui.hardView(), ui.hardView().bannerView().get()},
    };
    for (const auto& [screen, banner] : carriers) {
        SCOPED_TRACE(std::string(screen->className()));
        ASSERT_NE(banner, nullptr);
        // The strip is 50 high and ends at the bottom of a 480 point view: 480 - 50 = 430.
        EXPECT_EQ(banner->frame(), makeRect(0, 430, 320, 50));
        EXPECT_EQ(screen->view().subviews().back().get(), banner);
        EXPECT_EQ(banner->publisherId(), adPublisherId);
        EXPECT_EQ(banner->rootViewController(), screen);
        EXPECT_TRUE(banner->hasLoaded());
        // The game's own banner: its art is one of the game's images, its line is not empty.
        platform::DrawList drawn;
        banner->appendDrawCommands(drawn, {0, 0});
        ASSERT_EQ(drawn.size(), 3u);
        EXPECT_TRUE(std::filesystem::exists(std::string(POMELO_SOURCE_DIR "/assets/") +
                                            drawn[1].name + ".svg"))
            << drawn[1].name;
        EXPECT_FALSE(drawn[2].name.empty());
        int banners = 0;
        // Each cast that succeeds adds 1, so a second banner lower in the view would be counted
        // too.
        for (const auto& v : screen->view().subviews())
            banners += dynamic_cast<platform::BannerView*>(v.get()) != nullptr;
        EXPECT_EQ(banners, 1);
    }
    for (platform::ViewController* bare :
         {static_cast<platform::ViewController*>(&ui.aboutView()),
          static_cast<platform::ViewController*>(&ui.settingView())}) {
        for (const auto& v : bare->view().subviews()) {
            EXPECT_EQ(dynamic_cast<platform::BannerView*>(v.get()), nullptr) << bare->className();
        }
    }
}

}  // namespace
}  // namespace pomelo
