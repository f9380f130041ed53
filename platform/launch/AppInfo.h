#pragma once

// What an application tells the launcher about itself: its name, title and icon, one line
// about it for --help, its version, the loader of its main interface and, if it has them, its bot
// and its own lines in the event log.

#include "platform/Application.h"
#include "platform/Bot.h"

namespace pomelo::platform {

struct AppInfo {
    const char* name;     // the program's name in messages: "pomelo"
    const char* title;    // what a window or a page is titled: "Pomelo"
    const char* icon;     // the image that stands for the application, an asset name
    const char* version;  // "1.0.0"
    const char* summary;  // one line for --help
    MainInterfaceLoader loader;
    BotFactory makeBot = nullptr;  // --autoplay; null when the application has no bot
    const char* botChoices = "";   // what --autoplay takes, for --help: "easy|medium|hard"
    // What the application writes to the event log of its own (--log, the headless log,
    // scripts' state lines, replays' digests); null when it writes nothing there. A launcher
    // hands it on only with a log (logTo), so that a launch that never keeps one links none
    // of it.
    ApplicationLogHook attachLog = nullptr;
};

}  // namespace pomelo::platform
