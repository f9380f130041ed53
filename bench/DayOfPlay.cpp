// A day of play: 24 hours of simulated time in the headless mode, the bot playing game after
// game at every level in turn. It checks what hours of play must not change: the memory in use
// (the peak at the end within 1 MB of the peak after the first hour), and the game's clock (the
// ticks counted equal the time played times 100). Run it under the asan preset for leaks, with
// ASAN_OPTIONS=quarantine_size_mb=0: the quarantine holds freed memory on purpose.
//
//     build/release/bench/pomelo_day_of_play [HOURS]   (default 24)

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Autoplay.h"
#include "Classes/MainInterface.h"
#include "GameTally.h"
#include "platform/headless/HeadlessFrontEnd.h"

namespace {

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

pomelo::platform::ScriptCommand command(pomelo::platform::ScriptCommand::Kind kind,
                                        pomelo::platform::Nanoseconds duration = 0) {
    pomelo::platform::ScriptCommand c;
    c.kind = kind;
    c.duration = duration;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    using Kind = pomelo::platform::ScriptCommand::Kind;
    const int hours = argc > 1 ? std::atoi(argv[1]) : 24;
    const auto started = std::chrono::steady_clock::now();
    pomelo::bench::GameTally tally;
    pomelo::platform::headless::GameSettings settings;
    settings.seed = 2026;
    settings.bot = std::make_unique<pomelo::Autoplay>(pomelo::AutoplaySettings{});
    pomelo::platform::headless::HeadlessGame game(
        &pomelo::loadMainInterface, &pomelo::attachGameLog, tally, std::move(settings));
    long afterFirstHour = 0;
    for (int hour = 1; hour <= hours; ++hour) {
        game.run(command(Kind::wait, 3600 * pomelo::platform::kNanosecondsPerSecond));
        game.run(command(Kind::state));
        if (hour == 1) afterFirstHour = peakKilobytes();
    }
    const long atEnd = peakKilobytes();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::int64_t ticks = tally.runningTicks();
    pomelo::platform::Nanoseconds played = tally.runningLength();
    std::int64_t score = 0;
    for (const auto& g : tally.games()) {
        ticks += g.ticks;
        played += g.length;
        score += g.score;
    }
    const bool clockKept = ticks * pomelo::platform::milliseconds(10) == played;
    const bool memoryKept = atEnd - afterFirstHour <= 1024;
    std::printf("simulated %d h in %.2f s of wall time\n", hours, wall);
    std::printf("games finished %zu, points %lld, log lines %lld\n", tally.games().size(),
                static_cast<long long>(score), static_cast<long long>(tally.lines()));
    std::printf("ticks %lld, time played %.2f s: %s\n", static_cast<long long>(ticks),
                pomelo::platform::secondsFromNanoseconds(played),
                clockKept ? "100 ticks a second of play" : "TICKS AND TIME DISAGREE");
    std::printf("peak memory after the first hour %ld KB, at the end %ld KB: %s\n", afterFirstHour,
                atEnd, memoryKept ? "within 1 MB" : "GREW BY MORE THAN 1 MB");
    return clockKept && memoryKept ? 0 : 1;
}
