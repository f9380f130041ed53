// Fuzzes the whole game through the launch layer's session, as a front end drives it: each
// input is decoded into a stream of events (presses of any action, shown or not; taps anywhere;
// tilt samples including NaN, infinities, huge and subnormal values; waits from nothing to a
// minute; memory warnings; state snapshots), and after every event, and every tick of a game in
// a wait, the game's invariants are checked. A broken one aborts, which libFuzzer reports as a
// crash. An input costs what its simulated time costs the game, little more: a wait where no
// game runs goes in one step, and the checks allocate nothing.
//
// With POMELO_FUZZ_EVENTS set, the number of events run is written on standard error at exit,
// for the figures in docs/figures.md.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/MainInterface.h"
#include "platform/Button.h"
#include "platform/EventLog.h"
#include "platform/Window.h"
#include "platform/launch/Session.h"
#include "tests/SessionInternals.h"

namespace pomelo {
namespace {

using platform::Nanoseconds;

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

// The fuzzer's own checks run after every event and every tick of a wait. They are left out of
// the coverage: the tracing of their comparisons would cost more than the tick itself, and
// tells nothing of the game.
#define POMELO_NOT_COVERED __attribute__((no_sanitize("coverage")))

class Discard final : public platform::LineSink {
  public:
    POMELO_NOT_COVERED void writeLine(std::string_view line) override {
        if (line.empty() || line.front() != '{' || line.back() != '}')
            broken("log line", std::string(line));
        if (isEvent(line, "present") || isEvent(line, "dismiss")) screensChanged_ = true;
    }
    // Whether a screen was presented or dismissed since the last call: the log says so of
    // every change of the shown screens.
    bool takeScreensChanged() { return std::exchange(screensChanged_, false); }

  private:
    // Whether `line` is an event of the kind `name` names (seven letters), as
    // {"event":"present",...: compared by hand, for memcmp would feed libFuzzer's table of
    // comparisons with every line of the log.
    POMELO_NOT_COVERED static bool isEvent(std::string_view line, const char (&name)[8]) {
        constexpr std::string_view kStart = "{\"event\":\"";
        if (line.size() < kStart.size() + 8) return false;
        for (std::size_t i = 0; i < 7; ++i) {
            if (line[kStart.size() + i] != name[i]) return false;
        }
        return line[kStart.size() + 7] == '"';
    }

    bool screensChanged_ = false;
};

struct EventCount {
    std::uint64_t events = 0;
    ~EventCount() {
        if (std::getenv("POMELO_FUZZ_EVENTS")) {
            std::fprintf(stderr, "pomelo-fuzz events: %llu\n",
                         static_cast<unsigned long long>(events));
        }
    }
} eventCount;

class FuzzFrontEnd final : public platform::FrontEnd {
  public:
    Nanoseconds now() const override { return 0; }
    void present(const platform::DrawList&) override {}
};

const char* const kActions[] = {"secondClick",
                                "aboutClick",
                                "settingClick",
                                "launchDashboard",
                                "easyClick",
                                "mediumClick",
                                "hardClick",
                                "tapStart",
                                "",
                                "move",
                                "UpdateINT"};

double tiltSample(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return -std::numeric_limits<double>::infinity();
        case 3:
            return std::numeric_limits<double>::max();
        case 4:
            return -std::numeric_limits<double>::max();
        case 5:
            return std::numeric_limits<double>::denorm_min();
        case 6:
            return -std::numeric_limits<double>::denorm_min();
        case 7:
            return data.ConsumeFloatingPoint<double>();
        default:
            return data.ConsumeFloatingPointInRange<double>(-1.5, 1.5);
    }
}

// From nothing to a minute: a game nobody steers is over within a minute at any level, and a
// longer wait on a menu would only move the last game's cloud further against its bound.
Nanoseconds waitLength(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(60'000));
        case 1:
        case 2:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(3000));
        default:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(100));
    }
}

// The shown screens, from the title screen up; there are never more than three. Checked after
// every event and every step of a wait, so it lives on the stack: an allocation there would
// cost more than all the rest of the check.
class Chain {
  public:
    POMELO_NOT_COVERED void push(platform::ViewController& screen) {
        if (size_ == screens_.size()) broken("more than three screens shown");
        screens_[size_++] = &screen;
    }
    POMELO_NOT_COVERED void pop() { --size_; }
    POMELO_NOT_COVERED platform::ViewController& top() const { return *screens_[size_ - 1]; }
    POMELO_NOT_COVERED bool contains(const platform::ViewController& screen) const {
        return std::find(screens_.begin(), screens_.begin() + size_, &screen) !=
               screens_.begin() + size_;
    }
    POMELO_NOT_COVERED bool operator==(const Chain& other) const {
        return size_ == other.size_ &&
               std::equal(screens_.begin(), screens_.begin() + size_, other.screens_.begin());
    }

  private:
    std::array<platform::ViewController*, 3> screens_{};
    std::size_t size_ = 0;
};

class GameCheck {
  public:
    explicit GameCheck(PomeloMainInterface& game) : game_(game) {}

    // The shown screens, from the title screen up, checked against the navigation graph.
    POMELO_NOT_COVERED Chain chain() const {
        Chain shown;
        platform::ViewController* title = &game_.titleScreen();
        shown.push(*title);
        if (title->parentViewController()) broken("the title screen has a presenter");
        for (platform::ViewController* top = title; top->modalViewController();) {
            platform::ViewController* next = top->modalViewController();
            if (next->parentViewController() != top) broken("presenter and presented disagree");
            if (!mayPresent(*top, *next)) {
                broken("no such step in the navigation graph",
                       std::string(top->className()) + " -> " + std::string(next->className()));
            }
            shown.push(*next);
            top = next;
        }
        return shown;
    }

    // What the graph says the top screen's action does to the chain.
    POMELO_NOT_COVERED Chain after(Chain shown, std::string_view action) const {
        const platform::ViewController* top = &shown.top();
        if (top == &game_.titleScreen()) {
            if (action == "secondClick") shown.push(game_.secondView());
            if (action == "aboutClick") shown.push(game_.aboutView());
            if (action == "settingClick") shown.push(game_.settingView());
        } else if (top == &game_.secondView()) {
            if (action == "easyClick") shown.push(game_.easyView());
            if (action == "mediumClick") shown.push(game_.mediumView());
            if (action == "hardClick") shown.push(game_.hardView());
            if (action == "secondClick") shown.pop();
        } else if ((top == &game_.aboutView() && action == "aboutClick") ||
                   (top == &game_.settingView() && action == "settingClick")) {
            shown.pop();
        }
        return shown;
    }

    // Whether `button` lies, shown, in the top screen's view.
    POMELO_NOT_COVERED static bool onTopScreen(const platform::View& button,
                                               const platform::ViewController& top) {
        for (const platform::View* v = &button; v; v = v->superview()) {
            if (v->isHidden()) return false;
            if (v->viewController() == &top) return true;
        }
        return false;
    }

    // A shown button of `view` wired to `action`, found without the window's help.
    POMELO_NOT_COVERED static const platform::Button* shownButton(const platform::View& view,
                                                                  std::string_view action) {
        if (view.isHidden()) return nullptr;
        for (const auto& child : view.subviews()) {
            if (child->isHidden()) continue;
            if (auto* b = dynamic_cast<const platform::Button*>(child.get());
                b && b->actionName() == action) {
                return b;
            }
            if (const platform::Button* found = shownButton(*child, action)) return found;
        }
        return nullptr;
    }

    // Which screens a check looks at: every one after an event; during a wait, where only a
    // game's timer moves anything, the screens whose game runs or has just ended.
    enum class Screens { all, played };

    POMELO_NOT_COVERED void checkScreens(Screens which = Screens::all) {
        const std::array<GameScreen*, 3> screens = {&game_.easyView(), &game_.mediumView(),
                                                    &game_.hardView()};
        for (std::size_t i = 0; i < screens.size(); ++i) {
            GameScreen* screen = screens[i];
            const bool playing = !screen->timer().expired();
            if (which == Screens::played && !playing && !playing_[i]) continue;
            if (!screen->isViewLoaded()) continue;
            const platform::Point c = screen->cloud()->center();
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) broken("cloud not finite");
            if (c.x < 50 || c.x > 320) broken("cloud outside 50..320", std::to_string(c.x));
            if (!cloudY_[i]) cloudY_[i] = c.y;
            if (c.y != *cloudY_[i]) broken("cloud left its row");
            if (screen->mainInt2() < 0 || screen->mainInt2() > 3) broken("lives outside 0..3");
            if (playing_[i] && !playing) checkEnded(*screen);
            playing_[i] = playing;
        }
    }

    POMELO_NOT_COVERED bool aGameRuns() const {
        return !game_.easyView().timer().expired() || !game_.mediumView().timer().expired() ||
               !game_.hardView().timer().expired();
    }

  private:
    POMELO_NOT_COVERED bool mayPresent(const platform::ViewController& top,
                                       const platform::ViewController& next) const {
        if (&top == &game_.titleScreen()) {
            return &next == &game_.secondView() || &next == &game_.aboutView() ||
                   &next == &game_.settingView();
        }
        if (&top == &game_.secondView()) {
            return &next == &game_.easyView() || &next == &game_.mediumView() ||
                   &next == &game_.hardView();
        }
        return false;
    }

    POMELO_NOT_COVERED void checkEnded(const GameScreen& screen) const {
        const Chain shown = chain();
        if (shown.contains(screen)) broken("a finished game's screen is still shown");
        if (&shown.top() != &game_.secondView())
            broken("a finished game did not bring the menu back");
        if (screen.startButton()->isHidden()) broken("start button hidden after a game");
        if (!screen.banana()->isHidden() || !screen.banana2()->isHidden()) {
            broken("a falling object shown after a game");
        }
        if (screen.banana()->center() != GameScreen::kBananaParking ||
            screen.banana2()->center() != GameScreen::kBanana2Parking) {
            broken("falling objects not parked after a game");
        }
        if (screen.mainInt() != 0 || screen.label()->text() != "0") broken("score not reset");
        if (screen.mainInt2() != 0 || screen.label2()->text() != "3") broken("lives not as ended");
    }

    PomeloMainInterface& game_;
    std::optional<float> cloudY_[3];
    bool playing_[3] = {false, false, false};
};

}  // namespace
}  // namespace pomelo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace pomelo;
    FuzzedDataProvider data(bytes, size);
    FuzzFrontEnd frontEnd;
    Discard log;
    platform::SessionSettings settings;
    settings.seed = data.ConsumeIntegral<std::uint64_t>();
    settings.log = platform::logTo(&log, &attachGameLog);
    settings.longestStep = 0;
    platform::Session session(&loadMainInterface, frontEnd, std::move(settings));
    auto& game = static_cast<PomeloMainInterface&>(
        platform::SessionInternals::application(session).mainInterface());
    platform::Window& window = *platform::SessionInternals::runtime(session).keyWindow();
    GameCheck check(game);
    check.checkScreens();
    // When the shown chain last changed, and where the tap that changed it landed, for the
    // window's rule that a double tap's second tap presses nothing on the screen the first
    // opened. A change inside a wait (a game's end) is seen at the end of its 10 ms step, so it
    // is known only to that step; no tap made it. The title screen is shown at launch, not
    // presented: no tap waits for it.
    auto lastChain = check.chain();
    Nanoseconds changedAt = session.now() - platform::Window::kDoubleTapTime;
    Nanoseconds changeUncertainty = 0;
    std::optional<platform::Point> changedByTapAt;
    auto noteChain = [&](Nanoseconds uncertainty, std::optional<platform::Point> byTapAt) {
        auto now = check.chain();
        if (now == lastChain) return;
        lastChain = std::move(now);
        changedAt = session.now();
        changeUncertainty = uncertainty;
        changedByTapAt = byTapAt;
    };
    auto nearTheTapThatChanged = [&](platform::Point p) {
        if (!changedByTapAt) return false;
        const float dx = p.x - changedByTapAt->x;
        const float dy = p.y - changedByTapAt->y;
        const float near = platform::Window::kDoubleTapDistance;
        return dx * dx + dy * dy <= near * near;
    };

    auto press = [&](std::string_view action) {
        const auto before = check.chain();
        platform::Button* button = window.findButton(action);
        const platform::Button* expected = GameCheck::shownButton(before.top().view(), action);
        if ((button != nullptr) != (expected != nullptr))
            broken("findButton disagrees", std::string(action));
        if (!button) return;
        if (!GameCheck::onTopScreen(*button, before.top()))
            broken("a covered screen's button acts");
        button->press();
        if (check.chain() != check.after(before, action))
            broken("a press went off the graph", std::string(action));
    };

    while (data.remaining_bytes() > 0) {
        ++eventCount.events;
        switch (data.ConsumeIntegralInRange(0, 7)) {
            case 0:
                press(
                    kActions[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kActions) - 1)]);
                break;
            case 1: {
                // A whole game at a level, pressed as a player would.
                const char* levels[] = {"easyClick", "mediumClick", "hardClick"};
                press("secondClick");
                press(levels[data.ConsumeIntegralInRange(0, 2)]);
                press("tapStart");
                break;
            }
            case 2: {
                const auto before = check.chain();
                const platform::Point p{data.ConsumeFloatingPointInRange<float>(-10, 330),
                                        data.ConsumeFloatingPointInRange<float>(-10, 490)};
                platform::View* hit = window.hitTest(p);
                const platform::Button* target = nullptr;
                for (platform::View* v = hit; v && !target; v = v->superview()) {
                    target = dynamic_cast<const platform::Button*>(v);
                }
                if (target && !GameCheck::onTopScreen(*target, before.top())) {
                    broken("a tap reached a covered screen");
                }
                session.tap(p);
                const Nanoseconds sinceChange = session.now() - changedAt;
                const Nanoseconds guard = platform::Window::kDoubleTapTime;
                const auto acted = target ? check.after(before, target->actionName()) : before;
                const auto after = check.chain();
                if (sinceChange >= guard || !nearTheTapThatChanged(p)) {
                    if (after != acted) broken("a tap went off the graph");
                } else if (sinceChange + changeUncertainty < guard) {
                    if (after != before) broken("a tap just after a screen appeared acted");
                } else if (after != acted && after != before) {
                    broken("a tap went off the graph");
                }
                noteChain(0, p);
                break;
            }
            case 3:
            case 4:
                session.tilt().scriptTilted(tiltSample(data));
                break;
            case 5: {
                // A game's ticks come 10 ms apart, and each is checked. Where no game runs, only
                // the accelerometer's updates move anything (the last game's cloud, its delegate
                // still), and nothing can change the screens: the rest of the wait goes in one
                // step, checked at its end.
                const Nanoseconds end = session.now() + waitLength(data);
                while (session.now() < end) {
                    const Nanoseconds from = session.now();
                    session.step(
                        check.aGameRuns() ? std::min(end, from + platform::milliseconds(10)) : end);
                    check.checkScreens(GameCheck::Screens::played);
                    if (log.takeScreensChanged()) noteChain(session.now() - from, std::nullopt);
                }
                break;
            }
            case 6: {
                // The platform may free any covered screen's view under memory pressure.
                platform::ViewController* screens[] = {
                    &game.titleScreen(), &game.secondView(), &game.aboutView(), &game.settingView(),
                    &game.easyView(),    &game.mediumView(), &game.hardView()};
                screens[data.ConsumeIntegralInRange(0, 6)]->didReceiveMemoryWarning();
                break;
            }
            default:
                platform::SessionInternals::application(session).writeState();
                break;
        }
        check.checkScreens();
        log.takeScreensChanged();
        noteChain(0, std::nullopt);
    }
    return 0;
}
