#pragma once

// When each screen's art is wanted: a screen's own art while it is shown, and that of every
// screen one press of a shown button away from it, so that the next screen the player can open
// is ready by the time it opens, and the art of screens further away waits until they come
// close. Found once, from dry launches on a clock that never runs (no log is written, nothing
// random is drawn): for each screen reached, a press of each of its shown buttons in an
// application of its own, brought to that screen by the presses that led there first.
//
// A screen's art is every image any of its views may draw, shown or hidden (as
// ArtOfEveryScreen.h gathers it); screens are named by their class names. A screen that no
// press reaches from the first (one shown only by a timer) is never one press away: its art is
// made when it is drawn. Needs no SDL.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/DrawList.h"

namespace pomelo::platform::sdl {

class ArtSchedule {
  public:
    // Explores the application that `loader` makes.
    static ArtSchedule explore(MainInterfaceLoader loader);

    // The screen shown at launch, and the image commands of its first picture.
    const std::string& firstScreen() const { return firstScreen_; }
    const DrawList& firstPicture() const { return firstPicture_; }

    // The screens that one press of a button shown on `screen` brings up, `screen` itself
    // left out, in the order of its buttons; none for a screen not found.
    std::vector<std::string> onePressAway(std::string_view screen) const;
    // The art to have ready while `screen` is shown: its own, then that of the screens one
    // press away, in that order; nothing for a screen not found.
    DrawList artWhileShown(std::string_view screen) const;
    // Its own alone, each image once.
    DrawList artOf(std::string_view screen) const;

  private:
    struct Screen {
        std::string name;
        DrawList art;
        std::vector<std::string> next;
    };
    const Screen* find(std::string_view name) const;

    std::string firstScreen_;
    DrawList firstPicture_;
    std::vector<Screen> screens_;
};

}  // namespace pomelo::platform::sdl
