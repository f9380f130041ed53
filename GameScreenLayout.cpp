// The game screen's layout: what an interface file would hold. It makes the views, places them
// on the 320 x 480 screen and connects them to the screen's fields and the start action.

#include "GameScreen.h"
#include "Theme.h"
#include "platform/Window.h"

namespace pomelo {

using platform::Button;
using platform::ImageView;
using platform::Label;
using platform::makeRect;
using platform::TextAlignment;
using platform::View;

std::shared_ptr<View> GameScreen::loadView() {
    auto root = std::make_shared<View>(platform::Window::kScreenBounds);
    root->setBackgroundColor(theme::kPaper);
    root->addSubview(std::make_shared<ImageView>(platform::Window::kScreenBounds, "sky"));
    view_ = root.get();

    auto scoreCaption =
        std::make_shared<Label>(makeRect(16, 10, 100, 18), "Score", theme::kCaption);
    auto livesStyle = theme::kCaption;
    livesStyle.alignment = TextAlignment::right;
    auto livesCaption = std::make_shared<Label>(makeRect(204, 10, 100, 18), "Lives", livesStyle);
    auto score = std::make_shared<Label>(makeRect(16, 26, 100, 34), "0", theme::kCounter);
    auto livesCounter = theme::kCounter;
    livesCounter.alignment = TextAlignment::right;
    auto lives = std::make_shared<Label>(makeRect(204, 26, 100, 34), "3", livesCounter);
    for (const auto& label : {scoreCaption, livesCaption, score, lives}) root->addSubview(label);

    // The cloud runs along one row near the bottom, just above the banner strip.
    auto cloud = std::make_shared<ImageView>(makeRect(112, 361, 96, 48), "cloud");
    // Both objects start where a finished game parks them.
    auto banana = std::make_shared<ImageView>(makeRect(2, 2, 36, 36), "banana");
    auto banana2 = std::make_shared<ImageView>(makeRect(165, 2, 36, 36), "banana2");
    root->addSubview(cloud);
    root->addSubview(banana);
    root->addSubview(banana2);

    auto start = std::make_shared<Button>(makeRect(90, 214, 140, 52), "Start", theme::kButton);
    start->setImageName("button");
    start->setAction("tapStart", [this] { tapStart(); });
    root->addSubview(start);

    setBanana(banana);
    setBanana2(banana2);
    setCloud(cloud);
    setLabel(score);
    setLabel2(lives);
    start_ = start.get();
    return root;
}

}  // namespace pomelo
