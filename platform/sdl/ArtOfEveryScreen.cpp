/*
 * Launches the application once without running its clock and gathers image commands from three
 * sources: the key window's first picture, what each screen's view draws, and a walk through that
 * screen's view tree. An image found by more than one of them is listed again, as nothing here
 * removes duplicates.
 */
#include "platform/sdl/ArtOfEveryScreen.h"

#include <memory>

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace pomelo::platform::sdl {

namespace {

// Reads names and frames straight from the views without asking whether they are visible, which is
// how hidden ones get in.
void appendEveryImage(DrawList& list, const View& view) {
    if (const ImageView* image = view.asImageView()) {
        appendImage(list, image->frame(), image->imageName());
    } else if (const Button* button = view.asButton()) {
        appendImage(list, button->frame(), button->imageName());
    }
    for (const auto& child : view.subviews()) appendEveryImage(list, *child);
}

}  // namespace

DrawList artOfEveryScreen(MainInterfaceLoader loader) {
    // The seed does not matter: nothing random is drawn before a timer fires.
    Runtime runtime(std::make_unique<ManualClock>(), std::make_unique<SeededRandom>(0));
    Application application(runtime, loader);
    DrawList first;
    // With no visible key window, the list simply starts with the screens' art.
    if (const Window* window = application.keyWindow(); window && window->isVisible()) {
        window->buildDrawList(first);
    }
    DrawList list;
    for (DrawCommand& command : first) {
        if (command.kind == DrawCommand::Kind::image) list.push_back(std::move(command));
    }
    for (ViewController* screen : application.mainInterface().screens())
        appendArtOfScreen(list, *screen);
    return list;
}

void appendArtOfScreen(DrawList& list, ViewController& screen) {
    // Art a view draws itself (a banner's) shows in its screen's picture.
    DrawList picture;
    screen.view().appendDrawCommands(picture, {0, 0});
    for (DrawCommand& command : picture) {
        if (command.kind == DrawCommand::Kind::image) list.push_back(std::move(command));
    }
    appendEveryImage(list, screen.view());
}

}  // namespace pomelo::platform::sdl
