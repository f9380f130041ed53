#pragma once

// How the desktop program gets from its command line to a window. The desktop program comes as
// two binaries built from the same entry (ApplicationMain.cpp): `pomelo`, which links no
// windowing library, so that --help, --version and the headless mode start as fast as a plain
// program, and `pomelo-window`, the same program with the SDL front end. Each links its own
// openWindow(): `pomelo` hands the process over to `pomelo-window` (WindowHandOver.cpp: exec,
// same process id, same arguments), `pomelo-window` opens the window itself
// (WindowInProcess.cpp).

#include "platform/launch/AppInfo.h"
#include "platform/launch/CommandLine.h"
#include "platform/sdl/WindowOptions.h"

namespace pomelo::platform {

// Opens the window and plays until it is closed; returns the process's exit status. `argv` is
// the process's own, for the hand-over. Does not return from a successful hand-over.
int openWindow(const Options& options, const sdl::WindowOptions& window, const AppInfo& app,
               char** argv);

}  // namespace pomelo::platform
