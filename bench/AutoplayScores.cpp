// The bot's score per game at each level, over many games with fixed seeds, against a bot that
// only follows the fruit. Each game is its own run of the headless mode: game seed N, bot seed N.
//
//     build/release/bench/pomelo_autoplay_scores [GAMES]   (default 1000)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "Classes/MainInterface.h"
#include "GameTally.h"
#include "platform/headless/HeadlessFrontEnd.h"

namespace {

using pomelo::AutoplayStrategy;
using pomelo::GameLevel;

// Plays whole games in simulated time and prints a mean and a median score for each pairing of
// level and bot strategy. The main loop collects one score per seed from a fresh game, then
// reduces the list to one printed row. No game state passes from one run to the next, so a score
// depends on the level, strategy and seed alone. A run advances in ten-second waits until the
// tally holds a finished game; play may go on within the last wait, so only the first game's score
// counts.
std::int64_t playOneGame(const GameLevel& level, AutoplayStrategy strategy, std::uint64_t seed) {
    pomelo::AutoplaySettings bot;
    bot.levels = {level};
    bot.strategy = strategy;
    bot.seed = seed;
    pomelo::bench::GameTally tally;
    pomelo::platform::headless::GameSettings settings;
    settings.seed = seed;
    settings.bot = std::make_unique<pomelo::Autoplay>(bot);
    pomelo::platform::headless::HeadlessGame game(
        &pomelo::loadMainInterface, &pomelo::attachGameLog, tally, std::move(settings));
    pomelo::platform::ScriptCommand wait;
    wait.kind = pomelo::platform::ScriptCommand::Kind::wait;
    wait.duration = 10 * pomelo::platform::kNanosecondsPerSecond;
    while (tally.games().empty()) game.run(wait);
    return tally.games().front().score;
}

struct Summary {
    double mean = 0;
    double median = 0;
};

// Takes its own copy because it sorts, and needs at least one score since it divides by the count.
// Sorted scores 3, 5, 8 give the median 5 at index 1; 3, 5, 8, 10 average indexes 1 and 2 to 6.5.
Summary summarise(std::vector<std::int64_t> scores) {
    std::sort(scores.begin(), scores.end());
    Summary s;
    for (const std::int64_t score : scores) s.mean += static_cast<double>(score);
    s.mean /= static_cast<double>(scores.size());
    const std::size_t n = scores.size();
    s.median =
        n % 2 ? static_cast<double>(scores[n / 2])
              : (static_cast<double>(scores[n / 2 - 1]) + static_cast<double>(scores[n / 2])) / 2;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::printf("%-7s %-22s %10s %10s   (%d games each, seeds 1..%d)\n", "level", "bot", "mean",
                "median", games, games);
    for (const GameLevel& level : {pomelo::kEasyLevel, pomelo::kMediumLevel, pomelo::kHardLevel}) {
        // Both strategies replay the same seeds, so their two rows differ by strategy, not by the
        // choice of seeds.
        for (const auto strategy :
             {AutoplayStrategy::catchAndDodge, AutoplayStrategy::followFruit}) {
            std::vector<std::int64_t> scores;
            for (int seed = 1; seed <= games; ++seed) {
                scores.push_back(playOneGame(level, strategy, static_cast<std::uint64_t>(seed)));
            }
            const Summary s = summarise(scores);
            // The temporary string lasts until printf returns, which keeps the pointer for %s
            // valid.
            std::printf("%-7s %-22s %10.1f %10.1f\n", std::string(level.name).c_str(),
                        strategy == AutoplayStrategy::catchAndDodge ? "--autoplay (dodges)"
                                                                    : "follows the fruit",
                        s.mean, s.median);
        }
    }
    return 0;
}
