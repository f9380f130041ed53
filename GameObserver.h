#pragma once

namespace pomelo {

class GameScreen;

enum class FallingObject { banana, banana2 };
enum class RespawnCause { bottom, catchByCloud };

// Told what happens in a game, after it has happened. The game runs the same with or without
// an observer; the event log and tests use one.
class GameObserver {
  public:
    virtual void gameDidStart(const GameScreen& screen) = 0;
    virtual void objectDidRespawn(const GameScreen& screen, FallingObject object,
                                  RespawnCause cause) = 0;
    virtual void objectWasCaught(const GameScreen& screen, FallingObject object) = 0;
    virtual void gameDidEnd(const GameScreen& screen) = 0;

    virtual ~GameObserver() = default;
};

}  // namespace pomelo
