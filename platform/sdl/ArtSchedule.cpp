/*
 * Works out which images each screen can draw and which screens one button press leads to, by
 * launching the application again and again and pressing its buttons. explore() takes the first
 * screen, its picture and the art of the screens from one launch, then walks breadth first from
 * that screen, with a new launch for each press it tries. The results stay in the schedule, whose
 * queries look screens up by class name with find() and join image lists without repeats.
 */
#include "platform/sdl/ArtSchedule.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

#include "platform/Button.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "platform/sdl/ArtOfEveryScreen.h"

namespace pomelo::platform::sdl {

namespace {

// A dry launch: the seed does not matter, since nothing random is drawn before a timer fires,
// and the clock never runs.
class DryLaunch {
  public:
    explicit DryLaunch(MainInterfaceLoader loader)
        : runtime_(std::make_unique<ManualClock>(), std::make_unique<SeededRandom>(0)),
          application_(runtime_, loader) {}

    Application& application() { return application_; }
    ViewController* top() const {
        const Window* window = application_.keyWindow();
        return window && window->isVisible() ? window->topViewController() : nullptr;
    }
    // Presses the shown button wired to `action` on the top screen; whether there was one.
    bool press(const std::string& action) {
        const Window* window = application_.keyWindow();
        Button* button = window ? window->findButton(action) : nullptr;
        if (!button) return false;
        button->press();
        return true;
    }

  private:
    // application_ is built from runtime_, so runtime_ has to stay declared first: members are
    // built in this order and destroyed in reverse.
    Runtime runtime_;
    Application application_;
};

// Walks the view tree depth first and lists each action once, where it first appears. A hidden
// view ends its branch, so a button inside a hidden panel is left out even when the button itself
// is not hidden.
void appendShownActions(std::vector<std::string>& actions, const View& view) {
    if (view.isHidden()) return;
    if (const Button* button = view.asButton()) {
        const std::string& action = button->actionName();
        if (!action.empty() && std::find(actions.begin(), actions.end(), action) == actions.end())
            actions.push_back(action);
    }
    for (const auto& child : view.subviews()) appendShownActions(actions, *child);
}

}  // namespace

ArtSchedule ArtSchedule::explore(MainInterfaceLoader loader) {
    ArtSchedule schedule;
    {
        DryLaunch launch(loader);
        const ViewController* first = launch.top();
        // Without a visible window and a top screen the schedule stays empty, and its queries find
        // nothing.
        if (!first) return schedule;
        schedule.firstScreen_ = std::string(first->className());
        DrawList picture;
        launch.application().keyWindow()->buildDrawList(picture);
        for (DrawCommand& command : picture) {
            if (command.kind == DrawCommand::Kind::image)
                schedule.firstPicture_.push_back(std::move(command));
        }
        for (ViewController* screen : launch.application().mainInterface().screens()) {
            Screen entry{std::string(screen->className()), {}, {}};
            appendArtOfScreen(entry.art, *screen);
            schedule.screens_.push_back(std::move(entry));
        }
    }
    // Breadth first from the first screen, each screen reached by the presses that led to it.
    struct Reached {
        std::string name;
        std::vector<std::string> presses;
    };
    // Each entry keeps the whole path of presses from launch. If buttons on A open B and C, and
    // one on B opens D, D is queued with two presses: the one that opened B, then the one on B.
    std::deque<Reached> toVisit{{schedule.firstScreen_, {}}};
    std::vector<std::string> visited{schedule.firstScreen_};
    while (!toVisit.empty()) {
        const Reached here = std::move(toVisit.front());
        toVisit.pop_front();
        std::vector<std::string> actions;
        {
            DryLaunch launch(loader);
            for (const std::string& action : here.presses) launch.press(action);
            if (ViewController* top = launch.top()) appendShownActions(actions, top->view());
        }
        std::vector<std::string> next;
        for (const std::string& action : actions) {
            // A press may change the application's state, so each is tried in a launch of its own:
            // a screen with three shown actions takes four launches, one to list them and three to
            // press them.
            DryLaunch launch(loader);
            for (const std::string& press : here.presses) launch.press(press);
            if (!launch.press(action)) continue;
            const ViewController* top = launch.top();
            if (!top) continue;
            std::string shown(top->className());
            if (shown == here.name || std::find(next.begin(), next.end(), shown) != next.end())
                continue;
            next.push_back(shown);
            if (std::find(visited.begin(), visited.end(), shown) == visited.end()) {
                // Marked when queued rather than when visited, so a screen that several others
                // lead to is queued once, and screens that lead back to each other do not keep the
                // loop going.
                visited.push_back(shown);
                std::vector<std::string> presses = here.presses;
                presses.push_back(action);
                toVisit.push_back({shown, std::move(presses)});
            }
        }
        for (Screen& screen : schedule.screens_) {
            if (screen.name == here.name) screen.next = next;
        }
    }
    return schedule;
}

const ArtSchedule::Screen* ArtSchedule::find(std::string_view name) const {
    const auto it = std::find_if(screens_.begin(), screens_.end(),
                                 [name](const Screen& screen) { return screen.name == name; });
    return it == screens_.end() ? nullptr : &*it;
}

std::vector<std::string> ArtSchedule::onePressAway(std::string_view screen) const {
    const Screen* found = find(screen);
    return found ? found->next : std::vector<std::string>{};
}

namespace {

// Appends each image of `more` that `art` does not name at its size yet: a screen's picture
// and its views name much of the same art.
void appendOnce(DrawList& art, const DrawList& more) {
    for (const DrawCommand& command : more) {
        // Position is ignored but size is not: an image wanted at 20 by 20 and at 40 by 40 is
        // listed twice.
        const bool listed = std::any_of(art.begin(), art.end(), [&](const DrawCommand& c) {
            return c.name == command.name && c.rect.size == command.rect.size;
        });
        if (!listed) art.push_back(command);
    }
}

}  // namespace

DrawList ArtSchedule::artWhileShown(std::string_view screen) const {
    DrawList art;
    const Screen* found = find(screen);
    if (!found) return art;
    appendOnce(art, found->art);
    for (const std::string& name : found->next) {
        if (const Screen* next = find(name)) appendOnce(art, next->art);
    }
    return art;
}

DrawList ArtSchedule::artOf(std::string_view screen) const {
    DrawList art;
    if (const Screen* found = find(screen)) appendOnce(art, found->art);
    return art;
}

}  // namespace pomelo::platform::sdl
