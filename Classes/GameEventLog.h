#pragma once

// Writes the game's events to the event log (start, respawn, catch, end) and, on request, a
// snapshot of the game screen on which a game started last: before any game, of the last game
// screen shown.

#include <utility>
#include <vector>

#include "GameObserver.h"
#include "platform/Application.h"
#include "platform/EventLog.h"
#include "platform/Window.h"

namespace pomelo {

class GameEventLog final : public GameObserver,
                           public platform::NavigationObserver,
                           public platform::ApplicationLog {
  public:
    // `games` are the game screens whose showing it follows.
    GameEventLog(platform::EventLog& log, std::vector<const GameScreen*> games)
        : log_(log), games_(std::move(games)) {}

    void gameDidStart(const GameScreen& screen) override;
    void objectDidRespawn(const GameScreen& screen, FallingObject object,
                          RespawnCause cause) override;
    void objectWasCaught(const GameScreen& screen, FallingObject object) override;
    void gameDidEnd(const GameScreen& screen) override;

    void didPresent(const platform::ViewController& presented) override;
    void didDismiss(const platform::ViewController&) override {}

    void writeState() override;

  private:
    platform::EventLog& log_;
    std::vector<const GameScreen*> games_;
    const GameScreen* lastStarted_ = nullptr;
    const GameScreen* lastShown_ = nullptr;
};

}  // namespace pomelo
