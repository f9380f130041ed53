// `pomelo-window`'s way to a window: the SDL front end, in this process.

#include "platform/desktop/OpenWindow.h"
#include "platform/sdl/DesktopLaunch.h"

namespace pomelo::platform {

int openWindow(const Options& options, const sdl::WindowOptions& window, const AppInfo& app,
               char**) {
    return sdl::run(options, window, app);
}

}  // namespace pomelo::platform
