// The game with the page query's test and demo hooks (docs/browser.md): a seed, the bot, the
// event log on the console, a script and a replay to play, a replay kept. Each takes the
// desktop's rules for its command-line option, and a mistake shows the desktop's message while
// the game goes on without it.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/LineSink.h"
#include "platform/RandomSource.h"
#include "platform/ShownInput.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/Launch.h"
#include "platform/launch/SeedValue.h"
#include "platform/launch/TextFile.h"
#include "platform/web/BrowserFrontEnd.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageLaunch.h"

namespace pomelo::platform {

namespace {

// Each event-log line goes to console.log, one line a call.
class ConsoleLog final : public LineSink {
  public:
    void writeLine(std::string_view line) override {
        const std::string text(line);
        pomelo_page_log(text.c_str());
    }
};

// What the page passed with its length; nothing for a parameter it did not have.
std::optional<std::string_view> pageText(const char* text, int length) {
    if (!text) return std::nullopt;
    return std::string_view(text, static_cast<std::size_t>(length));
}

ConsoleLog consoleLog;

}  // namespace

int applicationMain(int, char**, const AppInfo& app) {
    return web::startPage(app);
}

}  // namespace pomelo::platform

using pomelo::platform::pageText;
using pomelo::platform::web::launchedApp;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pomelo_launch_with_hooks(const char* seedText, int seedLength, int log,
                                                   const char* scriptText, int scriptLength,
                                                   const char* autoplayText, int autoplayLength,
                                                   const char* replayNameText, int replayNameLength,
                                                   const char* replayText, int replayLength,
                                                   int record) {
    using namespace pomelo::platform;
    const AppInfo& app = launchedApp();
    const std::optional<std::string_view> seed = pageText(seedText, seedLength);
    const std::optional<std::string_view> script = pageText(scriptText, scriptLength);
    const std::optional<std::string_view> autoplay = pageText(autoplayText, autoplayLength);
    const std::optional<std::string_view> replay = pageText(replayText, replayLength);
    SessionSettings settings = web::pageSettings();
    if (replay) {
        // The desktop's rules for --replay, and its messages; the game goes on without it.
        const std::string name(*pageText(replayNameText, replayNameLength));
        Options asked;
        asked.replay = name;
        if (seed) asked.seed = 0;
        if (script) asked.script = "";
        if (autoplay) asked.autoplay = "";
        if (record) asked.record = "";
        std::string error;
        if (const std::optional<std::string> clash = replayClash(asked)) {
            web::showMessage(app, *clash);
        } else if (std::optional<ParsedReplay> parsed = readReplay(*replay, app, error)) {
            if (parsed->cut) web::showMessage(app, cutShortText(name, *parsed->cut));
            settings.replay = replayToPlay(std::move(*parsed));
            settings.log = logTo(log ? &consoleLog : nullptr, app.attachLog);
            web::launchPage(std::move(settings));
            return;
        } else {
            web::showMessage(app, error);
        }
    }
    if (record) {
        settings.replay = replayToRecord({nullptr, app.name, app.version, "recorded in a browser"});
    }
    // A replay checks the game by its log, even where nobody reads it.
    if (log || record) settings.log = logTo(log ? &consoleLog : nullptr, app.attachLog);
    if (seed) {
        // The desktop's rules for --seed, and its message.
        const SeedValue read = readSeedValue(*seed);
        if (read.complaint) {
            web::showMessage(app, seedMessage(*read.complaint));
        } else {
            settings.seed = read.seed;
        }
    }
    if (script) {
        ParsedScript parsed = parseScript(*script);
        if (parsed.error) {
            web::showMessage(app, "script " + parsed.error->describe());
        } else {
            settings.script = scriptRunner(std::move(parsed.commands));
        }
    }
    // The bot's own random numbers follow the game's seed, as on the desktop.
    if (!settings.seed) settings.seed = drawSeed();
    if (autoplay && app.makeBot) {
        // "?autoplay" alone is the default (every level in turn), as a bare --autoplay is.
        std::string error;
        settings.bot = app.makeBot(std::string(*autoplay), *settings.seed, error);
        if (!settings.bot) web::showMessage(app, "autoplay: " + error);
    }
    web::launchPage(std::move(settings));
}

EMSCRIPTEN_KEEPALIVE int pomelo_largest_script() {
    return static_cast<int>(pomelo::platform::kLargestScript);
}

EMSCRIPTEN_KEEPALIVE void pomelo_script_unreadable(const char* name, int nameLength,
                                                   const char* why, int whyLength) {
    using namespace pomelo::platform;
    // The reason is the network's words (a server's status text): shown as input is.
    web::showMessage(launchedApp(),
                     cannotReadScript(*pageText(name, nameLength),
                                      escapedInput(*pageText(why, whyLength), kShownPathLength)));
}

EMSCRIPTEN_KEEPALIVE void pomelo_script_too_large(const char* name, int nameLength) {
    using namespace pomelo::platform;
    web::showMessage(launchedApp(),
                     cannotReadScript(*pageText(name, nameLength), largerThanText(kLargestScript)));
}

EMSCRIPTEN_KEEPALIVE int pomelo_largest_replay() {
    return static_cast<int>(pomelo::platform::kLargestReplay);
}

EMSCRIPTEN_KEEPALIVE void pomelo_replay_unreadable(const char* name, int nameLength,
                                                   const char* why, int whyLength) {
    using namespace pomelo::platform;
    web::showMessage(launchedApp(),
                     cannotReadReplay(*pageText(name, nameLength),
                                      escapedInput(*pageText(why, whyLength), kShownPathLength)));
}

EMSCRIPTEN_KEEPALIVE void pomelo_replay_too_large(const char* name, int nameLength) {
    using namespace pomelo::platform;
    web::showMessage(launchedApp(),
                     cannotReadReplay(*pageText(name, nameLength), largerThanText(kLargestReplay)));
}

EMSCRIPTEN_KEEPALIVE const char* pomelo_replay() {
    static std::string text;
    const pomelo::platform::web::BrowserFrontEnd* page = pomelo::platform::web::launchedPage();
    text = page ? page->replayText() : "";
    return text.c_str();
}
}
