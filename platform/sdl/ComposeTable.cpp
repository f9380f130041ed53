#include "platform/sdl/ComposeTable.h"

#include <cstdlib>

namespace pomelo::platform::sdl {

void leaveOutComposeTable() {
    // A player's own table (XCOMPOSEFILE, ~/.XCompose) would compose nothing here either.
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
}

}  // namespace pomelo::platform::sdl
