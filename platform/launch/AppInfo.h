#pragma once

// What an application tells the launcher about itself: its name and one line about it for
// --help, its version, and the loader of its main interface.

#include "platform/Application.h"

namespace pomelo::platform {

struct AppInfo {
    const char* name;     // the program's name in messages: "pomelo"
    const char* version;  // "1.0.0"
    const char* summary;  // one line for --help
    MainInterfaceLoader loader;
};

}  // namespace pomelo::platform
