// The game screen's layout: the sky, the score and lives, the cloud, the two falling objects and
// the start button, connected to the screen's fields and its start action.

#include "GameScreen.h"
#include "ScreenLayout.h"

namespace pomelo {

using platform::ImageView;
using platform::makeRect;
using platform::TextAlignment;

std::shared_ptr<platform::View> GameScreen::loadView() {
    auto root = layout::makeScreenRoot("sky");
    view_ = root.get();

    auto livesCaption = theme::kCaption;
    livesCaption.alignment = TextAlignment::right;
    auto livesCounter = theme::kCounter;
    livesCounter.alignment = TextAlignment::right;
    auto score = layout::makeLabel(makeRect(16, 26, 100, 34), "0", theme::kCounter);
    auto lives = layout::makeLabel(makeRect(204, 26, 100, 34), "3", livesCounter);
    root->addSubview(layout::makeLabel(makeRect(16, 10, 100, 18), "Score", theme::kCaption));
    root->addSubview(layout::makeLabel(makeRect(204, 10, 100, 18), "Lives", livesCaption));
    root->addSubview(score);
    root->addSubview(lives);

    // The cloud runs along one row near the bottom, just above the banner strip.
    auto cloud = std::make_shared<ImageView>(makeRect(112, 361, 96, 48), "cloud");
    // Both objects start where a finished game parks them.
    auto banana = std::make_shared<ImageView>(makeRect(2, 2, 36, 36), "banana");
    auto banana2 = std::make_shared<ImageView>(makeRect(165, 2, 36, 36), "banana2");
    root->addSubview(cloud);
    root->addSubview(banana);
    root->addSubview(banana2);

    auto start =
        layout::makeButton(makeRect(90, 214, 140, 52), "Start", "tapStart", [this] { tapStart(); });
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
