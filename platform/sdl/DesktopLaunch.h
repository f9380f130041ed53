#pragma once

// The desktop front end: a real window with SDL2.

#include "platform/launch/AppInfo.h"
#include "platform/launch/CommandLine.h"
#include "platform/sdl/WindowOptions.h"

namespace pomelo::platform::sdl {

// Opens the window and plays until it is closed; returns the process's exit status.
int run(const Options& options, const WindowOptions& windowOptions, const AppInfo& app);

}  // namespace pomelo::platform::sdl
