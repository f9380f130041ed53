// Which art the desktop wants while each screen is shown: the screen's own, and that of the
// screens one press of a shown button away, found by pressing them in dry launches.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/MainInterface.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/sdl/ArtSchedule.h"

namespace pomelo {
namespace {

using platform::sdl::ArtSchedule;
using Names = std::vector<std::string>;

std::set<std::string> imageNames(const platform::DrawList& art) {
    std::set<std::string> names;
    for (const platform::DrawCommand& command : art) names.insert(command.name);
    return names;
}

TEST(ArtScheduleTest, TheGamesScreensOnePressAwayFollowItsButtons) {
    const ArtSchedule schedule = ArtSchedule::explore(&loadMainInterface);
    EXPECT_EQ(schedule.firstScreen(), "PomeloViewController");
    ASSERT_FALSE(schedule.firstPicture().empty());
    EXPECT_EQ(schedule.firstPicture().front().rect, platform::Window::kScreenBounds);
    const struct {
        const char* screen;
        Names next;
    } table[] = {
        {"PomeloViewController", {"SecondView", "AboutView", "SettingView"}},
        {"SecondView", {"PomeloViewController", "EasyView", "MediumView", "HardView"}},
        {"AboutView", {"PomeloViewController"}},
        {"SettingView", {"PomeloViewController"}},
        // Start plays on the same screen; the way back comes by itself when the game ends.
        {"EasyView", {}},
        {"HardView", {}},
        {"NoSuchView", {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(schedule.onePressAway(row.screen), row.next) << row.screen;

    // The title wants the menu's art but not the sky of a game two presses away; the menu
    // wants the sky, which then comes after the menu's own art.
    const std::set<std::string> onTitle =
        imageNames(schedule.artWhileShown("PomeloViewController"));
    EXPECT_EQ(onTitle.count("button"), 1U);
    EXPECT_EQ(onTitle.count("sky"), 0U);
    const platform::DrawList onMenu = schedule.artWhileShown("SecondView");
    const auto sky = std::find_if(onMenu.begin(), onMenu.end(),
                                  [](const platform::DrawCommand& c) { return c.name == "sky"; });
    const auto button =
        std::find_if(onMenu.begin(), onMenu.end(),
                     [](const platform::DrawCommand& c) { return c.name == "button"; });
    ASSERT_NE(sky, onMenu.end());
    EXPECT_LT(button, sky);
    EXPECT_TRUE(schedule.artWhileShown("NoSuchView").empty());
    // The menu's own art alone: its buttons, and neither the games' sky nor the title's logo.
    const std::set<std::string> menuAlone = imageNames(schedule.artOf("SecondView"));
    EXPECT_EQ(menuAlone.count("button"), 1U);
    EXPECT_EQ(menuAlone.count("sky"), 0U);
    EXPECT_EQ(menuAlone.count("logo"), 0U);
    EXPECT_EQ(imageNames(schedule.artOf("PomeloViewController")).count("logo"), 1U);
}

// Three screens in a row and one behind a hidden button: only what a player can press counts.
class NamedScreen final : public platform::ViewController {
  public:
    explicit NamedScreen(std::string name) : name_(std::move(name)) {}
    std::string_view className() const override { return name_; }
    void addButton(const std::string& action, std::function<void()> act, bool hidden = false) {
        auto button = std::make_shared<platform::Button>(
            platform::makeRect(0, 40.0F * static_cast<float>(count_++), 100, 30), action);
        button->setImageName(name_ + "-" + action);
        button->setAction(action, std::move(act));
        button->setHidden(hidden);
        view().addSubview(std::move(button));
    }

  private:
    std::string name_;
    int count_ = 0;
};

class RowOfScreens final : public platform::MainInterface, public platform::ApplicationDelegate {
  public:
    explicit RowOfScreens(platform::Runtime& runtime)
        : window_(std::make_shared<platform::Window>(runtime)) {
        near_.view().addSubview(std::make_shared<platform::ImageView>(
            platform::makeRect(0, 0, 320, 480), "near-backdrop"));
        home_.addButton("toNear", [this] { home_.presentModalViewController(near_); });
        home_.addButton(
            "toSecret", [this] { home_.presentModalViewController(secret_); }, true);
        home_.addButton("stay", [] {});
        near_.addButton("toFar", [this] { near_.presentModalViewController(far_); });
        near_.addButton("back", [this] { near_.dismissModalViewController(); });
        far_.addButton("back", [this] { far_.dismissModalViewController(); });
    }
    platform::ApplicationDelegate& applicationDelegate() override { return *this; }
    std::vector<platform::ViewController*> screens() override {
        return {&home_, &near_, &far_, &secret_};
    }
    void applicationDidFinishLaunching() override {
        window_->addSubview(home_.viewHandle());
        window_->makeKeyAndVisible();
    }

  private:
    std::shared_ptr<platform::Window> window_;
    NamedScreen home_{"Home"}, near_{"Near"}, far_{"Far"}, secret_{"Secret"};
};

std::unique_ptr<platform::MainInterface> loadRowOfScreens(platform::Runtime& runtime) {
    return std::make_unique<RowOfScreens>(runtime);
}

TEST(ArtScheduleTest, OnlyShownButtonsLeadOnAndEachScreenIsReachedByThePressesBeforeIt) {
    const ArtSchedule schedule = ArtSchedule::explore(&loadRowOfScreens);
    EXPECT_EQ(schedule.firstScreen(), "Home");
    EXPECT_EQ(schedule.onePressAway("Home"), Names{"Near"});
    // Far is pressed from Near, which only the press before it shows.
    EXPECT_EQ(schedule.onePressAway("Near"), (Names{"Far", "Home"}));
    EXPECT_EQ(schedule.onePressAway("Far"), Names{"Near"});
    EXPECT_EQ(schedule.onePressAway("Secret"), Names{});

    const platform::DrawList art = schedule.artWhileShown("Home");
    Names order;
    for (const platform::DrawCommand& command : art) order.push_back(command.name);
    // Home's own art, its hidden button's included, then Near's; nothing of Far or Secret.
    EXPECT_EQ(order, (Names{"Home-toNear", "Home-stay", "Home-toSecret", "near-backdrop",
                            "Near-toFar", "Near-back"}));
}

}  // namespace
}  // namespace pomelo
