// Fuzzes the whole game through the launch layer's session, as a front end drives it: each
// input is decoded into a stream of events (presses of any action, shown or not; taps anywhere;
// tilt samples including NaN, infinities, huge and subnormal values; waits from nothing to
// minutes; memory warnings; state snapshots), and after every event, and every tick of a wait,
// the game's invariants are checked. A broken one aborts, which libFuzzer reports as a crash.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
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

class Discard final : public platform::LineSink {
  public:
    void writeLine(std::string_view line) override {
        if (line.empty() || line.front() != '{' || line.back() != '}')
            broken("log line", std::string(line));
    }
};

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

Nanoseconds waitLength(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(180'000));
        case 1:
        case 2:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(3000));
        default:
            return data.ConsumeIntegralInRange<Nanoseconds>(0, platform::milliseconds(100));
    }
}

class GameCheck {
  public:
    explicit GameCheck(PomeloMainInterface& game) : game_(game) {}

    // The shown screens, from the title screen up, checked against the navigation graph.
    std::vector<platform::ViewController*> chain() const {
        std::vector<platform::ViewController*> shown{&game_.titleScreen()};
        platform::ViewController* title = &game_.titleScreen();
        if (title->parentViewController()) broken("the title screen has a presenter");
        for (platform::ViewController* top = title; top->modalViewController();) {
            platform::ViewController* next = top->modalViewController();
            if (next->parentViewController() != top) broken("presenter and presented disagree");
            if (!mayPresent(*top, *next)) {
                broken("no such step in the navigation graph",
                       std::string(top->className()) + " -> " + std::string(next->className()));
            }
            shown.push_back(next);
            top = next;
        }
        if (shown.size() > 3) broken("more than three screens shown");
        return shown;
    }

    // What the graph says the top screen's action does to the chain.
    std::vector<platform::ViewController*> after(std::vector<platform::ViewController*> shown,
                                                 std::string_view action) const {
        const platform::ViewController* top = shown.back();
        auto push = [&](platform::ViewController& next) { shown.push_back(&next); };
        if (top == &game_.titleScreen()) {
            if (action == "secondClick") push(game_.secondView());
            if (action == "aboutClick") push(game_.aboutView());
            if (action == "settingClick") push(game_.settingView());
        } else if (top == &game_.secondView()) {
            if (action == "easyClick") push(game_.easyView());
            if (action == "mediumClick") push(game_.mediumView());
            if (action == "hardClick") push(game_.hardView());
            if (action == "secondClick") shown.pop_back();
        } else if ((top == &game_.aboutView() && action == "aboutClick") ||
                   (top == &game_.settingView() && action == "settingClick")) {
            shown.pop_back();
        }
        return shown;
    }

    // Whether `button` lies, shown, in the top screen's view.
    static bool onTopScreen(const platform::View& button, const platform::ViewController& top) {
        for (const platform::View* v = &button; v; v = v->superview()) {
            if (v->isHidden()) return false;
            if (v->viewController() == &top) return true;
        }
        return false;
    }

    // A shown button of `view` wired to `action`, found without the window's help.
    static const platform::Button* shownButton(const platform::View& view,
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

    void checkScreens() {
        for (GameScreen* screen : gameScreens()) {
            const std::size_t i = index(*screen);
            if (!screen->isViewLoaded()) continue;
            const platform::Point c = screen->cloud()->center();
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) broken("cloud not finite");
            if (c.x < 50 || c.x > 320) broken("cloud outside 50..320", std::to_string(c.x));
            if (!cloudY_[i]) cloudY_[i] = c.y;
            if (c.y != *cloudY_[i]) broken("cloud left its row");
            if (screen->mainInt2() < 0 || screen->mainInt2() > 3) broken("lives outside 0..3");
            const bool playing = !screen->timer().expired();
            if (playing_[i] && !playing) checkEnded(*screen);
            playing_[i] = playing;
        }
    }

  private:
    bool mayPresent(const platform::ViewController& top,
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

    void checkEnded(const GameScreen& screen) const {
        const auto shown = chain();
        for (const auto* s : shown) {
            if (s == &screen) broken("a finished game's screen is still shown");
        }
        if (shown.back() != &game_.secondView())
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

    std::vector<GameScreen*> gameScreens() {
        return {&game_.easyView(), &game_.mediumView(), &game_.hardView()};
    }
    std::size_t index(const GameScreen& s) const {
        return &s == &game_.easyView() ? 0 : &s == &game_.mediumView() ? 1 : 2;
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
    settings.log = &log;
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
        const platform::Button* expected = GameCheck::shownButton(before.back()->view(), action);
        if ((button != nullptr) != (expected != nullptr))
            broken("findButton disagrees", std::string(action));
        if (!button) return;
        if (!GameCheck::onTopScreen(*button, *before.back()))
            broken("a covered screen's button acts");
        button->press();
        if (check.chain() != check.after(before, action))
            broken("a press went off the graph", std::string(action));
    };

    while (data.remaining_bytes() > 0) {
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
                if (target && !GameCheck::onTopScreen(*target, *before.back())) {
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
                const Nanoseconds end = session.now() + waitLength(data);
                while (session.now() < end) {
                    const Nanoseconds from = session.now();
                    session.step(std::min(end, session.now() + platform::milliseconds(10)));
                    check.checkScreens();
                    noteChain(session.now() - from, std::nullopt);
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
                if (platform::EventLog* eventLog =
                        platform::SessionInternals::runtime(session).eventLog()) {
                    game.logState(*eventLog);
                }
                break;
        }
        check.checkScreens();
        noteChain(0, std::nullopt);
    }
    return 0;
}
