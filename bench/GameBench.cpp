// The cost of one game tick and one steering step, and proof that a tick that catches nothing
// allocates nothing.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameScreen.h"
#include "platform/Window.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pomelo {
namespace {

class Host final : public platform::ViewController {
  public:
    std::string_view className() const override { return "Host"; }
};

struct Game {
    Game()
        : runtime(std::make_unique<platform::ManualClock>(),
                  std::make_unique<platform::SeededRandom>(9)),
          window(std::make_shared<platform::Window>(runtime)),
          screen(runtime) {
        window->addSubview(host.viewHandle());
        window->makeKeyAndVisible();
        host.presentModalViewController(screen);
        screen.tapStart();
        // Out of reach of every fall line below 272, so that most ticks catch nothing.
        screen.cloud()->setCenter({320, screen.cloud()->center().y});
    }
    platform::Runtime runtime;
    Host host;
    std::shared_ptr<platform::Window> window;
    EasyView screen;
};

void BM_Tick(benchmark::State& state) {
    Game game;
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        const std::int32_t score = game.screen.mainInt();
        const std::int32_t lives = game.screen.mainInt2();
        game.screen.move();
        if (game.screen.mainInt() == score && game.screen.mainInt2() == lives) {
            allocations += gAllocations.load(std::memory_order_relaxed) - before;
        }
        if (game.screen.mainInt2() == 0) game.screen.tapStart();
        benchmark::DoNotOptimize(game.screen.banana()->center());
    }
    state.counters["allocs_per_tick_without_catch"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Tick);

void BM_SteeringStep(benchmark::State& state) {
    Game game;
    platform::Acceleration sample{0.5, 0, -1, 0};
    platform::Accelerometer& accelerometer = game.runtime.sharedAccelerometer();
    for (auto _ : state) {
        sample.x = -sample.x;
        game.screen.accelerometerDidAccelerate(accelerometer, sample);
        benchmark::DoNotOptimize(game.screen.cloud()->center());
    }
}
BENCHMARK(BM_SteeringStep);

// The game work the run loop delivers per tick, called directly: a tick, and the 0.4 steering
// steps that the accelerometer's 40 updates a second add to each of the 100 ticks.
void BM_TickWithItsSteering(benchmark::State& state) {
    Game game;
    platform::Acceleration sample{0.5, 0, -1, 0};
    platform::Accelerometer& accelerometer = game.runtime.sharedAccelerometer();
    int phase = 0;
    for (auto _ : state) {
        game.screen.move();
        // Two updates in every five ticks.
        if (phase == 1 || phase == 3) {
            sample.x = -sample.x;
            game.screen.accelerometerDidAccelerate(accelerometer, sample);
        }
        phase = (phase + 1) % 5;
        if (game.screen.mainInt2() == 0) game.screen.tapStart();
        benchmark::DoNotOptimize(game.screen.banana()->center());
    }
}
BENCHMARK(BM_TickWithItsSteering);

// A tick as the run loop delivers it: the timer lookup and the call through it, and the
// accelerometer's updates on their own grid.
void BM_TickThroughRunLoop(benchmark::State& state) {
    auto clock = std::make_unique<platform::ManualClock>();
    platform::ManualClock& manual = *clock;
    platform::Runtime runtime(std::move(clock), std::make_unique<platform::SeededRandom>(9));
    Host host;
    auto window = std::make_shared<platform::Window>(runtime);
    window->addSubview(host.viewHandle());
    EasyView screen(runtime);
    host.presentModalViewController(screen);
    screen.tapStart();
    screen.cloud()->setCenter({320, screen.cloud()->center().y});
    for (auto _ : state) {
        manual.advance(platform::milliseconds(10));
        runtime.runLoop().runDue();
        if (screen.mainInt2() == 0) {
            host.presentModalViewController(screen);
            screen.tapStart();
        }
    }
}
BENCHMARK(BM_TickThroughRunLoop);

}  // namespace
}  // namespace pomelo

BENCHMARK_MAIN();
