// The game as a player has it: the page's query gives it nothing, and it starts on the title
// with random numbers of its own.

#include <emscripten/emscripten.h>

#include "platform/launch/Launch.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageLaunch.h"

namespace pomelo::platform {

// The application without its bot and its lines in the event log, which only the query's hooks
// start and keep. Inlined into main(), where the application is a constant, so that the link
// holds what this build reads of it and not the bot's code, nor the log's.
[[gnu::always_inline]] int applicationMain(int, char**, const AppInfo& app) {
    static const AppInfo player{app.name,    app.title,   app.icon,
                                app.version, app.summary, app.loader};
    return web::startPage(player);
}

}  // namespace pomelo::platform

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch() {
    pomelo::platform::web::launchPage(pomelo::platform::web::pageSettings());
}
}
