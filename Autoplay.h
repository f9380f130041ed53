#pragma once

// The bot behind --autoplay: it plays Pomelo as a person would. It sees only what the screen
// shows (where the cloud, the fruit and the burr are drawn; a hidden object is not seen, and
// it never reads the game's fields or its random numbers), it presses the shown buttons of the
// top screen, and it steers with tilt samples within what a hand gives, -1 g to 1 g.
//
// Its hand and eye are a person's, not a machine's: an object that appears (a respawn, the
// first sight of one) is noticed only after a reaction time drawn from the bot's own random
// numbers, mostly a fifth of a second, now and then much more (the eye was on the other
// object). That is what loses it lives; with perfect attention no game would ever end.
//
// It plays game after game: from the title screen it opens the difficulty menu, picks the
// next of its levels in turn and starts; a finished game brings the menu back.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "GameLevel.h"
#include "platform/Bot.h"
#include "platform/DrawList.h"

namespace pomelo {

enum class AutoplayStrategy {
    catchAndDodge,  // goes for the fruit, keeps out of the burr's way
    followFruit,    // goes for the fruit and sees nothing else: a yardstick
};

struct AutoplaySettings {
    std::vector<GameLevel> levels{kEasyLevel, kMediumLevel, kHardLevel};  // played in turn
    AutoplayStrategy strategy = AutoplayStrategy::catchAndDodge;
    std::uint64_t seed = 1;  // the bot's own random numbers: its reaction times
};

class Autoplay final : public platform::Bot, private platform::TiltSource {
  public:
    // How long the bot takes to look again at a menu or between games.
    static constexpr platform::Nanoseconds kLookInterval = platform::milliseconds(250);

    explicit Autoplay(AutoplaySettings settings);

    platform::TiltSource& tilt() override { return *this; }
    Look look(const platform::Window& window, platform::Nanoseconds now) override;

    // Games the bot has started.
    std::int64_t gamesStarted() const { return gamesStarted_; }

  private:
    // One falling object as the bot has seen it.
    struct Sighting {
        bool seen = false;
        platform::Point center;
        float halfSize = 0;
        platform::Nanoseconds at = 0;
        double speed = 0;  // points per second downwards, once seen twice on one descent
        platform::Nanoseconds noticedAt = 0;
        bool noticed(platform::Nanoseconds now) const { return seen && now >= noticedAt; }
    };

    platform::Acceleration currentTilt(platform::Nanoseconds now) override;
    void see(Sighting& sighting, const platform::DrawCommand* drawn, platform::Nanoseconds now);
    platform::Nanoseconds reactionTime();
    float target(const platform::Rect& cloud, platform::Nanoseconds now) const;

    AutoplaySettings settings_;
    std::mt19937_64 random_;
    const platform::Window* window_ = nullptr;
    platform::DrawList picture_;
    Sighting fruit_;
    Sighting burr_;
    std::size_t nextLevel_ = 0;
    std::int64_t gamesStarted_ = 0;
};

// --autoplay's choice: "easy", "medium" or "hard", or "" for all three in turn; the bot's own
// random numbers follow `seed` (the game's, --seed).
std::unique_ptr<platform::Bot> makeAutoplay(std::string_view choice, std::uint64_t seed,
                                            std::string& error);

}  // namespace pomelo
