/*
 * Builds the screens and links them with plain pointers: the title screen leads to the menu, About
 * and Settings, and the menu to the three levels. The delegate shares ownership of the window and
 * title screen, while this object alone owns the other six. The log is attached afterwards, to an
 * interface already built.
 */
#include "Classes/MainInterface.h"

#include "Classes/GameEventLog.h"

namespace pomelo {

PomeloMainInterface::PomeloMainInterface(platform::Runtime& runtime)
    : delegate_(std::make_unique<PomeloAppDelegate>()),
      secondView_(std::make_unique<SecondView>()),
      aboutView_(std::make_unique<AboutView>(runtime)),
      settingView_(std::make_unique<SettingView>()),
      easyView_(std::make_unique<EasyView>(runtime)),
      mediumView_(std::make_unique<MediumView>(runtime)),
      hardView_(std::make_unique<HardView>(runtime)) {
    delegate_->setWindow(std::make_shared<platform::Window>(runtime));
    delegate_->setViewController(std::make_shared<PomeloViewController>());

    // Needs the title screen set just above. The pointers stay valid because each screen keeps its
    // address until the destructor.
    PomeloViewController& title = *delegate_->viewController();
    title.secondView = secondView_.get();
    title.aboutView = aboutView_.get();
    title.settingView = settingView_.get();
    secondView_->easyView = easyView_.get();
    secondView_->mediumView = mediumView_.get();
    secondView_->hardView = hardView_.get();
}

// A game screen's destructor stops its timer and leaves the accelerometer through the runtime, so
// the runtime must outlive this object.
PomeloMainInterface::~PomeloMainInterface() {
    // The screens that the delegate does not hold go first, then the delegate with the title
    // screen and the window.
    hardView_.reset();
    mediumView_.reset();
    easyView_.reset();
    settingView_.reset();
    aboutView_.reset();
    secondView_.reset();
    delegate_.reset();
}

// The pointers are borrowed and end with this object.
std::vector<platform::ViewController*> PomeloMainInterface::screens() {
    return {&titleScreen(),  secondView_.get(), aboutView_.get(), settingView_.get(),
            easyView_.get(), mediumView_.get(), hardView_.get()};
}

std::unique_ptr<platform::MainInterface> loadMainInterface(platform::Runtime& runtime) {
    return std::make_unique<PomeloMainInterface>(runtime);
}

std::unique_ptr<platform::ApplicationLog> attachGameLog(platform::MainInterface& ui,
                                                        platform::EventLog& log) {
    // The cast is unchecked: `ui` must come from loadMainInterface.
    auto& game = static_cast<PomeloMainInterface&>(ui);
    const std::vector<GameScreen*> games{&game.easyView(), &game.mediumView(), &game.hardView()};
    // A vector of plain pointers does not convert to one of const pointers, hence the copy by
    // range.
    auto gameLog = std::make_unique<GameEventLog>(
        log, std::vector<const GameScreen*>(games.begin(), games.end()));
    // It is kept until the interface is gone, past the screens and the window that it follows.
    for (GameScreen* screen : games) screen->setObserver(gameLog.get());
    game.delegate().window()->addNavigationObserver(gameLog.get());
    return gameLog;
}

}  // namespace pomelo
