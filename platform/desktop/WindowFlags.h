#pragma once

// The desktop window's own flags, --scale and --fullscreen, read beside the shared ones
// (CommandLine.h) and listed with them in --help. Apart from the program's entry, so that they
// are tested as they are, without a window library.

#include <vector>

#include "platform/launch/CommandLine.h"
#include "platform/sdl/WindowOptions.h"

namespace pomelo::platform {

// The flags, each writing what it reads into `window`, which must outlive them. A bad scale is
// an error naming the value; a scale above what the display fits is the window's to lower.
std::vector<FrontEndFlag> windowFlags(sdl::WindowOptions& window);

}  // namespace pomelo::platform
