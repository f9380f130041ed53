#pragma once

#include <string>
#include <vector>

#include "GameScreen.h"
#include "TestSupport.h"

namespace pomelo::testing {

// Records what a game reports, one short line per event.
class RecordingObserver final : public GameObserver {
  public:
    void gameDidStart(const GameScreen& s) override { add("start", s); }
    void objectDidRespawn(const GameScreen& s, FallingObject o, RespawnCause c) override {
        add(std::string("respawn ") + name(o) + (c == RespawnCause::bottom ? " bottom" : " catch"),
            s);
    }
    void objectWasCaught(const GameScreen& s, FallingObject o) override {
        add(std::string("catch ") + name(o), s);
    }
    void gameDidEnd(const GameScreen& s) override { add("end", s); }

    struct Event {
        std::string what;
        std::int64_t tick;
    };
    std::vector<Event> events;

    // The tick of the first event named `what`, or -1.
    std::int64_t firstTick(const std::string& what, std::size_t from = 0) const {
        for (std::size_t i = from; i < events.size(); ++i) {
            if (events[i].what == what) return events[i].tick;
        }
        return -1;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.what);
        return out;
    }

  private:
    static const char* name(FallingObject o) {
        return o == FallingObject::banana ? "banana" : "banana2";
    }
    void add(std::string what, const GameScreen& s) {
        events.push_back({std::move(what), s.tickCount()});
    }
};

// A game screen of level Screen, presented from a host and watched by a recorder. Random
// numbers come from `random`, which plays back whatever the test pushes.
template <typename Screen>
struct GameFixture {
    GameFixture() : runtime(makeRandom()), shown(*runtime), screen(*runtime) {
        screen.setObserver(&recorder);
        shown.host.presentModalViewController(screen);
    }

    std::unique_ptr<platform::RandomSource> makeRandom() {
        auto scripted = std::make_unique<ScriptedRandom>();
        random = scripted.get();
        return scripted;
    }
    void pressStart() {
        platform::Button* start = shown.window->findButton("tapStart");
        ASSERT_NE(start, nullptr) << "no start button shown";
        start->press();
    }
    // Runs the game for exactly `ticks` tick intervals.
    void runTicks(int ticks) { runtime.run(GameScreen::kTickInterval * ticks); }
    void placeCloud(float x) { screen.cloud()->setCenter({x, screen.cloud()->center().y}); }

    ScriptedRandom* random = nullptr;
    ManualRuntime runtime;
    ShownHost shown;
    Screen screen;
    RecordingObserver recorder;
};

}  // namespace pomelo::testing
