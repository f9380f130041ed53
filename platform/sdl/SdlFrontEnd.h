#pragma once

// The desktop front end: a real window with SDL2.

#include "platform/Application.h"
#include "platform/CommandLine.h"

namespace pomelo::platform::sdl {

// Opens the window and plays until it is closed; returns the process's exit status.
int run(const Options& options, MainInterfaceLoader loader);

}  // namespace pomelo::platform::sdl
