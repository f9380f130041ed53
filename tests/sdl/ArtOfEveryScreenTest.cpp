// What the desktop prepares before its window opens: the art of the first picture first, then
// every image of every screen, hidden ones included, at the sizes they are drawn at.

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/MainInterface.h"
#include "platform/Window.h"
#include "platform/sdl/ArtOfEveryScreen.h"

namespace pomelo {
namespace {

bool lists(const platform::DrawList& art, const char* name, float width, float height) {
    return std::any_of(art.begin(), art.end(), [&](const platform::DrawCommand& c) {
        return c.name == name && c.rect.size.width == width && c.rect.size.height == height;
    });
}

TEST(ArtOfEveryScreenTest, StartsWithTheFirstPictureAndHoldsEveryScreensImagesShownOrHidden) {
    const platform::DrawList art = platform::sdl::artOfEveryScreen(&loadMainInterface);
    ASSERT_FALSE(art.empty());
    for (const platform::DrawCommand& command : art)
        EXPECT_EQ(command.kind, platform::DrawCommand::Kind::image) << command.name;

    // The title screen's picture comes first: its background fills the screen.
    EXPECT_EQ(art.front().rect, platform::Window::kScreenBounds);
    // The difficulty menu's stretched buttons, the game screen's sky and cloud, and the fruit
    // and burr that stay hidden until a game starts.
    EXPECT_TRUE(lists(art, "button", 200, 56));
    EXPECT_TRUE(lists(art, "sky", 320, 480));
    EXPECT_TRUE(lists(art, "cloud", 96, 48));
    EXPECT_TRUE(lists(art, "banana", 36, 36));
    EXPECT_TRUE(lists(art, "banana2", 36, 36));
}

}  // namespace
}  // namespace pomelo
