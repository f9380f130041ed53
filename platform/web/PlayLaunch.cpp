// The game as a player has it: the page's query gives it nothing, and it starts on the title
// with random numbers of its own.

#include <emscripten/emscripten.h>

#include "platform/web/PageBridge.h"
#include "platform/web/PageLaunch.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch() {
    pomelo::platform::web::launchPage(pomelo::platform::web::pageSettings());
}
}
