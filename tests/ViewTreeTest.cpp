/*
 * Exercises the view tree from single frames up to whole screens. Small trees are built by hand
 * and asked where they lie, which view takes a touch and what they draw. The shown-buttons test
 * instead compares random trees with an expected order worked out separately. The controller tests
 * present screens from a host in a window and check the links between presenter and presented as
 * well as when views load. Where a window is needed, the runtime is created first because the
 * window is built on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/BannerView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ShownButtons.h"

namespace pomelo::platform {
namespace {

using pomelo::testing::HostScreen;
using pomelo::testing::ManualRuntime;
using pomelo::testing::ShownHost;

TEST(View, SettingTheCentreMovesTheFrameAndKeepsItsSize) {
    // The centre is the origin plus half the size: 10 + 36 / 2 = 28 and 20 + 40 / 2 = 40.
    View view(makeRect(10, 20, 36, 40));
    EXPECT_EQ(view.center(), makePoint(28, 40));
    // The origin is worked back from the centre: 100 - 18 = 82 and 0 - 20 = -20. A negative origin
    // is kept, not clamped.
    view.setCenter({100, 0});
    EXPECT_EQ(view.frame(), makeRect(82, -20, 36, 40));
    EXPECT_EQ(view.center(), makePoint(100, 0));
}

TEST(View, HiddenViewIsNotDrawnTakesNoTouchesButKeepsItsGeometry) {
    ManualRuntime runtime;
    Window window(*runtime);
    int presses = 0;
    auto button = std::make_shared<Button>(makeRect(0, 0, 100, 100), "Go");
    // The action's name, "go", is what findButton looks up; the title, "Go", is what the draw list
    // would carry.
    button->setAction("go", [&] { ++presses; });
    auto screen = std::make_shared<View>(Window::kScreenBounds);
    screen->addSubview(button);
    window.addSubview(screen);

    button->setHidden(true);
    // Moved while hidden, to show that hiding does not freeze the frame: 60 - 50 = 10 on both
    // axes.
    button->setCenter({60, 60});
    EXPECT_EQ(button->frame(), makeRect(10, 10, 100, 100));
    // The point lies inside the moved frame, so only the hiding can make this tap miss.
    EXPECT_FALSE(window.tapAt({50, 50}));
    EXPECT_EQ(window.findButton("go"), nullptr);
    DrawList list;
    window.buildDrawList(list);
    for (const auto& command : list) EXPECT_NE(command.name, "Go");

    button->setHidden(false);
    EXPECT_TRUE(window.tapAt({50, 50}));
    // One press, not two: the tap made while hidden must not have been counted or kept for later.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(window.findButton("go"), button.get());
}

TEST(View, LastAddedSubviewLiesOnTopAndTakesTheTouch) {
    View root(makeRect(0, 0, 100, 100));
    auto below = std::make_shared<View>(makeRect(0, 0, 50, 50));
    auto above = std::make_shared<View>(makeRect(10, 10, 50, 50));
    root.addSubview(below);
    root.addSubview(above);
    // (20, 20) lies in both views, so the order decides. (5, 5) lies only in the lower one, as the
    // upper starts at 10.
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
    // Covers the button completely and lies above it, so a view that took touches here would win
    // the hit test.
    root.addSubview(std::make_shared<ImageView>(makeRect(0, 0, 100, 100), "cloud"));
    EXPECT_EQ(root.hitTest({50, 50}), button.get());
}

// Buttons on a few rows and columns, many on the very same spot, some inside a panel of their
// own, some hidden: the shown ones come in reading order, and those on one spot in the order they
// were found, as a stable sort of them all by row then column leaves them.
TEST(ShownButtons, ComeInReadingOrderAndThoseOnOneSpotInTheOrderFound) {
    // The seed is fixed so that a failing round, named in the message, comes up again on the next
    // run.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        auto screen = std::make_shared<View>(Window::kScreenBounds);
        // Its origin is a multiple of 10, like the button positions, so a panel button at (0, 0)
        // falls on the same spot as a screen button at (20, 30).
        auto panel = std::make_shared<View>(makeRect(20, 30, 200, 200));
        screen->addSubview(panel);
        std::vector<ShownButton> added;
        // From 0 to 23 buttons, so a screen with none is tried too.
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) {
            const bool inPanel = random() % 3 == 0;
            const Rect frame = makeRect(static_cast<float>(random() % 4) * 10,
                                        static_cast<float>(random() % 4) * 10, 30, 20);
            auto button = std::make_shared<Button>(frame, "b" + std::to_string(i));
            (inPanel ? panel : screen)->addSubview(button);
            // Hidden buttons stay in the tree but are left out of the expected list.
            if (random() % 5 == 0) {
                button->setHidden(true);
                continue;
            }
            // Expected frames are in the screen's coordinates: a panel button at (10, 0) is
            // expected at (30, 30).
            const Point origin = inPanel ? panel->frame().origin : Point{};
            added.push_back({button, makeRect(origin.x + frame.minX(), origin.y + frame.minY(),
                                              frame.size.width, frame.size.height)});
        }
        // Found in the order the views lie: the panel's buttons first, as the panel was added
        // before them all, then the screen's own.
        std::stable_partition(added.begin(), added.end(), [&](const ShownButton& b) {
            // The partition has to be stable, or buttons within the panel would lose the order
            // they were added in.
            return b.button->superview() == panel.get();
        });
        // Stable for the same reason: buttons on one spot compare equal and must keep the order
        // they were found in, which std::sort would not promise.
        std::stable_sort(added.begin(), added.end(),
                         [](const ShownButton& a, const ShownButton& b) {
                             if (a.frame.minY() != b.frame.minY())
                                 return a.frame.minY() < b.frame.minY();
                             return a.frame.minX() < b.frame.minX();
                         });
        const std::vector<ShownButton> shown = shownButtons(screen);
        // Asserted, not just expected, because the loop below indexes both lists by one count.
        ASSERT_EQ(shown.size(), added.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].button, added[i].button) << "round " << round << ", button " << i;
            EXPECT_EQ(shown[i].frame, added[i].frame) << "round " << round << ", button " << i;
        }
    }
}

TEST(BannerView, ShowsTheContentItIsGivenOnlyOnceARequestIsLoaded) {
    BannerView banner(makeRect(0, 430, 320, 50));
    banner.setContent({"strip-art", "Hello", Color::rgb(0x102030), Color::rgb(0xa0b0c0)});
    DrawList unloaded;
    banner.appendDrawCommands(unloaded, {0, 0});
    EXPECT_TRUE(unloaded.empty());

    banner.loadRequest(AdRequest::defaultRequest());
    DrawList shown;
    banner.appendDrawCommands(shown, {0, 0});
    // The order is the drawing order: background first, then the picture and the text over it.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, DrawCommand::Kind::fill);
    EXPECT_EQ(shown[0].color, Color::rgb(0x102030));
    EXPECT_EQ(shown[1].kind, DrawCommand::Kind::image);
    EXPECT_EQ(shown[1].name, "strip-art");
    // The picture is 40 high in a 50 high banner, which leaves 5 above it: 430 + 5 = 435.
    EXPECT_EQ(shown[1].rect, makeRect(10, 435, 40, 40));
    EXPECT_EQ(shown[2].kind, DrawCommand::Kind::text);
    EXPECT_EQ(shown[2].name, "Hello");
    EXPECT_EQ(shown[2].color, Color::rgb(0xa0b0c0));
    // The text starts 10 past the picture, 10 + 40 + 10 = 60, and stops 10 short of the right
    // edge: 320 - 60 - 10 = 250.
    EXPECT_EQ(shown[2].rect, makeRect(60, 430, 250, 50));
    EXPECT_TRUE(shown[2].wraps);

    // New content shows at once on a loaded banner, background included.
    banner.setContent({"", "Bye", Color::rgb(0x000000), Color::rgb(0xffffff)});
    // A new list, since the banner appends and would leave the earlier three commands in front.
    DrawList changed;
    banner.appendDrawCommands(changed, {0, 0});
    // No picture command this time, so the text moves up to index 1.
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].color, Color::rgb(0x000000));
    EXPECT_EQ(changed[1].name, "Bye");
}

// Counts its own view loads, so tests can tell a kept view from one that was built again.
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
    // Does not own its characters: the name passed in must outlive the screen, as the literals
    // used here do.
    std::string_view name_;
};

TEST(ViewController, ViewLoadsOnFirstAccessAndRunsTheLoadHookOnce) {
    Screen screen("A");
    // Asking must not itself load the view, or this check would change what it measures.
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
    // The host is two levels below the game, so this one call has to undo both presentations and
    // clear both screens' links.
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
    // The screen is on show, so the warning must leave its view alone.
    about.didReceiveMemoryWarning();
    EXPECT_TRUE(about.isViewLoaded());
    about.dismissModalViewController();
    // Dismissed but still loaded, it may now give its view up; the next presentation then loads
    // afresh, which makes the count 2.
    about.didReceiveMemoryWarning();
    EXPECT_FALSE(about.isViewLoaded());
    shown.host.presentModalViewController(about);
    EXPECT_EQ(about.loads, 2);
}

}  // namespace
}  // namespace pomelo::platform
