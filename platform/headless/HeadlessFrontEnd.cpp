#include "platform/headless/HeadlessFrontEnd.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "platform/EventLog.h"
#include "platform/Script.h"

namespace pomelo::platform::headless {

int play(std::istream& script, std::ostream& out, std::ostream& err,
         std::optional<std::uint64_t> seed, MainInterfaceLoader loader) {
    ParsedScript parsed = parseScript(script);
    if (parsed.error) {
        err << "pomelo: script " << parsed.error->describe() << "\n";
        return 2;
    }

    auto clock = std::make_unique<ManualClock>();
    ManualClock& manual = *clock;
    std::unique_ptr<RandomSource> random;
    if (seed) {
        random = std::make_unique<SeededRandom>(*seed);
    } else {
        random = std::make_unique<SystemRandom>();
    }
    Runtime runtime(std::move(clock), std::move(random));
    SettableTilt tilt;
    runtime.sharedAccelerometer().setTiltSource(&tilt);
    EventLog log(out, runtime.clock());
    Application application(runtime, loader, &log);

    ScriptPlayer player(std::move(parsed.commands), application, tilt);
    while (const std::optional<Nanoseconds> next = player.runDue(manual.now())) {
        runtime.runLoop().runUntil(manual, *next);
    }
    if (player.error()) {
        err << "pomelo: script " << player.error()->describe() << "\n";
        return 2;
    }
    return 0;
}

int run(const Options& options, MainInterfaceLoader loader) {
    if (!options.script || *options.script == "-") {
        return play(std::cin, std::cout, std::cerr, options.seed, loader);
    }
    std::ifstream file(*options.script);
    if (!file) {
        std::cerr << "pomelo: cannot read script '" << *options.script
                  << "': " << std::strerror(errno) << "\n";
        return 2;
    }
    return play(file, std::cout, std::cerr, options.seed, loader);
}

}  // namespace pomelo::platform::headless
