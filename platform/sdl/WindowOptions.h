#pragma once

// The flags only the window has, as the desktop entry reads them from the command line. Needs
// no SDL: `pomelo`, which links none, reads them before it hands over to `pomelo-window`.

#include <optional>

namespace pomelo::platform::sdl {

struct WindowOptions {
    std::optional<int> scale;  // unset means "fit the display"
    bool fullscreen = false;
};

}  // namespace pomelo::platform::sdl
