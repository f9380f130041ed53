#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Button.h"
#include "platform/ImageView.h"

namespace pomelo::platform {
namespace {

using pomelo::testing::HostScreen;
using pomelo::testing::ManualRuntime;
using pomelo::testing::ShownHost;

TEST(View, SettingTheCentreMovesTheFrameAndKeepsItsSize) {
    View view(makeRect(10, 20, 36, 40));
    EXPECT_EQ(view.center(), makePoint(28, 40));
    view.setCenter({100, 0});
    EXPECT_EQ(view.frame(), makeRect(82, -20, 36, 40));
    EXPECT_EQ(view.center(), makePoint(100, 0));
}

TEST(View, HiddenViewIsNotDrawnTakesNoTouchesButKeepsItsGeometry) {
    ManualRuntime runtime;
    Window window(*runtime);
    int presses = 0;
    auto button = std::make_shared<Button>(makeRect(0, 0, 100, 100), "Go");
    button->setAction("go", [&] { ++presses; });
    auto screen = std::make_shared<View>(Window::kScreenBounds);
    screen->addSubview(button);
    window.addSubview(screen);

    button->setHidden(true);
    button->setCenter({60, 60});
    EXPECT_EQ(button->frame(), makeRect(10, 10, 100, 100));
    EXPECT_FALSE(window.tapAt({50, 50}));
    EXPECT_EQ(window.findButton("go"), nullptr);
    DrawList list;
    window.buildDrawList(list);
    for (const auto& command : list) EXPECT_NE(command.name, "Go");

    button->setHidden(false);
    EXPECT_TRUE(window.tapAt({50, 50}));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window.findButton("go"), button.get());
}

TEST(View, LastAddedSubviewLiesOnTopAndTakesTheTouch) {
    View root(makeRect(0, 0, 100, 100));
    auto below = std::make_shared<View>(makeRect(0, 0, 50, 50));
    auto above = std::make_shared<View>(makeRect(10, 10, 50, 50));
    root.addSubview(below);
    root.addSubview(above);
    EXPECT_EQ(root.hitTest({20, 20}), above.get());
    EXPECT_EQ(root.hitTest({5, 5}), below.get());
    // Adding again moves a view to the top instead of adding it twice.
    root.addSubview(below);
    EXPECT_EQ(root.subviews().size(), 2u);
    EXPECT_EQ(root.hitTest({20, 20}), below.get());
}

TEST(View, ImagesAndLabelsLetTouchesThroughToTheButtonBeneath) {
    View root(makeRect(0, 0, 100, 100));
    auto button = std::make_shared<Button>(makeRect(0, 0, 100, 100), "Go");
    root.addSubview(button);
    root.addSubview(std::make_shared<ImageView>(makeRect(0, 0, 100, 100), "cloud"));
    EXPECT_EQ(root.hitTest({50, 50}), button.get());
}

class Screen final : public ViewController {
  public:
    explicit Screen(std::string_view name) : name_(name) {}
    std::string_view className() const override { return name_; }
    int loads = 0;

  protected:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        ++loads;
    }

  private:
    std::string_view name_;
};

TEST(ViewController, ViewLoadsOnFirstAccessAndRunsTheLoadHookOnce) {
    Screen screen("A");
    EXPECT_FALSE(screen.isViewLoaded());
    View& first = screen.view();
    EXPECT_EQ(screen.loads, 1);
    EXPECT_EQ(&screen.view(), &first);
    EXPECT_EQ(screen.loads, 1);
    EXPECT_EQ(first.viewController(), &screen);
}

TEST(ViewController, PresentedScreenCoversTheWindowAndDismissalPassesToThePresenter) {
    ManualRuntime runtime;
    ShownHost shown(*runtime);
    Screen menu("Menu");
    Screen game("Game");

    shown.host.presentModalViewController(menu);
    EXPECT_EQ(shown.window->topViewController(), &menu);
    EXPECT_EQ(menu.parentViewController(), &shown.host);
    menu.presentModalViewController(game);
    EXPECT_EQ(shown.window->topViewController(), &game);
    EXPECT_EQ(shown.window->subviews().size(), 1u) << "covered screens stay out of the window";

    // Asked of the top screen, dismissal closes it and the menu shows as it was left.
    game.dismissModalViewController();
    EXPECT_EQ(shown.window->topViewController(), &menu);
    EXPECT_EQ(game.parentViewController(), nullptr);
    EXPECT_EQ(menu.modalViewController(), nullptr);

    // Asked of a presenter, it closes what that presenter shows, and everything above.
    menu.presentModalViewController(game);
    shown.host.dismissModalViewController();
    EXPECT_EQ(shown.window->topViewController(), &shown.host);
    EXPECT_EQ(menu.modalViewController(), nullptr);
    EXPECT_EQ(game.parentViewController(), nullptr);

    // Presenting again shows the same, already loaded view.
    shown.host.presentModalViewController(menu);
    EXPECT_EQ(menu.loads, 1);
}

TEST(ViewController, MemoryWarningFreesOnlyAViewThatIsNotShown) {
    ManualRuntime runtime;
    ShownHost shown(*runtime);
    Screen about("About");
    shown.host.presentModalViewController(about);
    about.didReceiveMemoryWarning();
    EXPECT_TRUE(about.isViewLoaded());
    about.dismissModalViewController();
    about.didReceiveMemoryWarning();
    EXPECT_FALSE(about.isViewLoaded());
    shown.host.presentModalViewController(about);
    EXPECT_EQ(about.loads, 2);
}

}  // namespace
}  // namespace pomelo::platform
