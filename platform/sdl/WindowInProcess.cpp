// `pomelo-window`'s way to a window: the SDL front end, in this process.

#include "platform/launch/OpenWindow.h"
#include "platform/sdl/DesktopLaunch.h"

namespace pomelo::platform {

int openWindow(const Options& options, const WindowOptions& window, const AppInfo& app, char**) {
    return sdl::run(options, window, app);
}

}  // namespace pomelo::platform
