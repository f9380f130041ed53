#include "Autoplay.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/ShownInput.h"
#include "platform/Window.h"

namespace pomelo {

namespace {

using platform::DrawCommand;
using platform::Nanoseconds;

// What the bot knows of the game, as a player learns it from the screen: which picture is
// which, and which button does what.
constexpr std::string_view kCloudImage = "cloud";
constexpr std::string_view kFruitImage = "banana";
constexpr std::string_view kBurrImage = "banana2";
constexpr float kCloudMinX = 50;
constexpr float kCloudMaxX = 320;
// Points the cloud moves per update for each g of tilt, as a player soon finds out.
constexpr float kPointsPerG = 25;
constexpr double kMostTilt = 1;

// A person sees a new object after a fifth of a second, and now and then far later.
constexpr double kQuickestReaction = 0.2;
constexpr double kMeanDistraction = 1.0;
constexpr double kDistractedShare = 0.3;
// How soon a burr must be due at the cloud's row before the bot gets out of its way, and by
// how many points it clears it.
constexpr double kDodgeAhead = 0.45;
constexpr float kDodgeMargin = 4;

std::string_view levelAction(const GameLevel& level) {
    if (level.name == kMediumLevel.name) return "mediumClick";
    if (level.name == kHardLevel.name) return "hardClick";
    return "easyClick";
}

// The last drawn image of that name: the one on top.
const DrawCommand* drawnImage(const platform::DrawList& picture, std::string_view name) {
    for (auto it = picture.rbegin(); it != picture.rend(); ++it) {
        if (it->kind == DrawCommand::Kind::image && it->name == name) return &*it;
    }
    return nullptr;
}

bool shown(const platform::Window& window, std::string_view action) {
    return window.findButton(action) != nullptr;
}

}  // namespace

Autoplay::Autoplay(AutoplaySettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

platform::Bot::Look Autoplay::look(const platform::Window& window, Nanoseconds now) {
    window_ = &window;
    Look look{{}, now + kLookInterval};
    if (shown(window, "tapStart")) {
        look.press = "tapStart";
        ++gamesStarted_;
    } else if (!settings_.levels.empty() &&
               shown(window, levelAction(settings_.levels[nextLevel_]))) {
        look.press = levelAction(settings_.levels[nextLevel_]);
        nextLevel_ = (nextLevel_ + 1) % settings_.levels.size();
    } else {
        // The menu's Play, or About's and Settings' back buttons.
        for (const std::string_view action : {"secondClick", "aboutClick", "settingClick"}) {
            if (shown(window, action)) {
                look.press = action;
                break;
            }
        }
    }
    return look;
}

Nanoseconds Autoplay::reactionTime() {
    double seconds = kQuickestReaction;
    if (std::uniform_real_distribution<double>(0, 1)(random_) < kDistractedShare) {
        seconds += std::exponential_distribution<double>(1 / kMeanDistraction)(random_);
    }
    return platform::nanosecondsFromSeconds(seconds);
}

void Autoplay::see(Sighting& sighting, const DrawCommand* drawn, Nanoseconds now) {
    if (!drawn) {
        sighting.seen = false;
        return;
    }
    const platform::Point center = drawn->rect.center();
    const bool sameDescent =
        sighting.seen && center.x == sighting.center.x && center.y >= sighting.center.y;
    if (!sameDescent) {
        sighting.noticedAt = now + reactionTime();
        sighting.speed = 0;
    } else if (now > sighting.at) {
        sighting.speed =
            (center.y - sighting.center.y) / platform::secondsFromNanoseconds(now - sighting.at);
    }
    sighting.seen = true;
    sighting.center = center;
    sighting.halfSize = drawn->rect.size.height / 2;
    sighting.at = now;
}

float Autoplay::target(const platform::Rect& cloud, Nanoseconds now) const {
    const float cx = cloud.center().x;
    float goal = cx;
    if (fruit_.noticed(now) && fruit_.center.y - fruit_.halfSize < cloud.maxY()) {
        goal = std::clamp(fruit_.center.x, kCloudMinX, kCloudMaxX);
    }
    if (settings_.strategy == AutoplayStrategy::followFruit || !burr_.noticed(now)) return goal;
    const float burrTop = burr_.center.y - burr_.halfSize;
    const float burrBottom = burr_.center.y + burr_.halfSize;
    if (burrTop >= cloud.maxY()) return goal;
    // Until its speed is known the burr is taken to be as close as it can be.
    const double dueIn = burr_.speed > 0 ? (cloud.minY() - burrBottom) / burr_.speed : 0;
    if (dueIn > kDodgeAhead) return goal;
    const float reach = cloud.size.width / 2 + burr_.halfSize + kDodgeMargin;
    const float left = burr_.center.x - reach;
    const float right = burr_.center.x + reach;
    const bool leftFits = left >= kCloudMinX;
    const bool rightFits = right <= kCloudMaxX;
    // Stay on the side of the burr where the cloud is, unless that side has no room.
    const bool onLeft = cx < burr_.center.x;
    if (goal > left && goal < right) {
        if ((onLeft && leftFits) || !rightFits) return left;
        return right;
    }
    // The goal is clear of the burr, but the way there may cross under it.
    if (onLeft && goal >= right && leftFits) return std::min(goal, left);
    if (!onLeft && goal <= left && rightFits) return std::max(goal, right);
    return goal;
}

platform::Acceleration Autoplay::currentTilt(Nanoseconds now) {
    if (!window_) return {0, 0, -1, now};
    window_->buildDrawList(picture_);
    const DrawCommand* cloud = drawnImage(picture_, kCloudImage);
    see(fruit_, drawnImage(picture_, kFruitImage), now);
    see(burr_, drawnImage(picture_, kBurrImage), now);
    if (!cloud) return {0, 0, -1, now};
    const float move = target(cloud->rect, now) - cloud->rect.center().x;
    const double x = std::clamp(static_cast<double>(move / kPointsPerG), -kMostTilt, kMostTilt);
    return {x, 0, -1, now};
}

std::unique_ptr<platform::Bot> makeAutoplay(std::string_view choice, std::uint64_t seed,
                                            std::string& error) {
    AutoplaySettings settings;
    settings.seed = seed;
    if (!choice.empty()) {
        const GameLevel* chosen = nullptr;
        for (const GameLevel& level : settings.levels) {
            if (level.name == choice) chosen = &level;
        }
        if (!chosen) {
            error = platform::shownInput(choice) + " is not a level: easy, medium or hard";
            return nullptr;
        }
        settings.levels = {*chosen};
    }
    return std::make_unique<Autoplay>(std::move(settings));
}

}  // namespace pomelo
