#pragma once

// What an application tells the launcher about itself: its name, title and icon, one line
// about it for --help, its version, the loader of its main interface and, if it has one, its bot.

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
};

}  // namespace pomelo::platform
