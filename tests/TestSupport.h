#pragma once

// Shared test fixtures: a runtime on a manual clock, a random source that plays back chosen
// numbers, and a host screen to present game screens from.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/Runtime.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace pomelo::testing {

// Plays back the numbers it is given, then repeats the last one (or a fallback).
class ScriptedRandom final : public platform::RandomSource {
  public:
    explicit ScriptedRandom(std::uint32_t fallback = 0) : fallback_(fallback) {}
    void push(std::uint32_t value) { queued_.push_back(value); }
    void setFallback(std::uint32_t value) { fallback_ = value; }
    std::uint32_t next() override {
        if (queued_.empty()) return fallback_;
        const std::uint32_t value = queued_.front();
        queued_.pop_front();
        return value;
    }

  private:
    std::deque<std::uint32_t> queued_;
    std::uint32_t fallback_;
};

struct ManualRuntime {
    explicit ManualRuntime(std::unique_ptr<platform::RandomSource> random =
                               std::make_unique<platform::SeededRandom>(1)) {
        auto manual = std::make_unique<platform::ManualClock>();
        clock = manual.get();
        runtime = std::make_unique<platform::Runtime>(std::move(manual), std::move(random));
    }
    // Lets simulated time run for `seconds`, firing everything due on the way.
    int run(double seconds) {
        return runtime->runLoop().runUntil(
            *clock, clock->now() + platform::nanosecondsFromSeconds(seconds));
    }
    platform::Runtime& operator*() { return *runtime; }
    platform::Runtime* operator->() { return runtime.get(); }

    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Runtime> runtime;
};

// A plain screen, standing in for the screen that presents the one under test.
class HostScreen final : public platform::ViewController {
  public:
    std::string_view className() const override { return "HostScreen"; }
};

// A window showing a host screen, ready to present from.
struct ShownHost {
    explicit ShownHost(platform::Runtime& runtime)
        : window(std::make_shared<platform::Window>(runtime)) {
        window->addSubview(host.viewHandle());
        window->makeKeyAndVisible();
    }
    HostScreen host;
    std::shared_ptr<platform::Window> window;
};

}  // namespace pomelo::testing
