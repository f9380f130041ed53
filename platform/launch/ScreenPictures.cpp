#include "platform/launch/ScreenPictures.h"

#include <memory>

#include "platform/ViewController.h"
#include "platform/Window.h"

namespace pomelo::platform {

DrawList screenPictures(MainInterfaceLoader loader) {
    // The seed does not matter: nothing random is drawn before a timer fires.
    Runtime runtime(std::make_unique<ManualClock>(), std::make_unique<SeededRandom>(0));
    Application application(runtime, loader);
    DrawList list;
    if (const Window* window = application.keyWindow(); window && window->isVisible()) {
        window->buildDrawList(list);
    }
    for (ViewController* screen : application.mainInterface().screens()) {
        // A screen fills the window from its top left corner when shown.
        screen->view().appendDrawCommands(list, {0, 0});
    }
    return list;
}

}  // namespace pomelo::platform
