// How the window turns pointers and keys into button presses: touch up inside, the guard
// against a double-click landing on the screen its first click opened, and keyboard focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Button.h"

namespace pomelo::platform {
namespace {

using pomelo::testing::ManualRuntime;

// A screen of buttons, each counting its presses; "open" presents `next` when there is one.
class ButtonScreen final : public ViewController {
  public:
    std::string_view className() const override { return "ButtonScreen"; }

    // The button's action keeps its own copy of the name but a bare pointer to this screen, so a
    // button must not be pressed once its screen is gone. The press is recorded before any screen
    // change, and "open" with no `next` does nothing more.
    std::shared_ptr<Button> add(Rect frame, std::string action,
                                ButtonRole role = ButtonRole::normal) {
        auto button = std::make_shared<Button>(frame, action);
        // drawnTint finds a button by the image drawn at its frame, so the button needs an image.
        button->setImageName("button");
        button->setRole(role);
        button->setAction(action, [this, action] {
            presses.push_back(action);
            if (action == "open" && next) presentModalViewController(*next);
            if (action == "back") dismissModalViewController();
        });
        view().addSubview(button);
        return button;
    }

    std::vector<std::string> presses;
    // Not owned: the screen it points to must still exist when "open" is pressed.
    ViewController* next = nullptr;
};

// The title-and-menu situation: a button on the first screen opens a second screen whose
// own button lies right under it.
class PointerTest : public ::testing::Test {
  protected:
    PointerTest() : window(std::make_shared<Window>(*runtime)) {
        // The point (100, 270) lies in `open`, which covers y 250 to 300, and also in `under`,
        // which covers y 240 to 300 on the second screen. A second tap on the same spot therefore
        // meets a button there.
        open = first.add(makeRect(60, 250, 200, 50), "open");
        other = first.add(makeRect(60, 350, 200, 50), "other");
        under = second.add(makeRect(60, 240, 200, 60), "under");
        // Added after `under` but placed above it, so that reading order and the order of adding
        // differ and the focus tests can tell them apart.
        back = second.add(makeRect(10, 10, 90, 40), "back", ButtonRole::back);
        first.next = &second;
        window->addSubview(first.viewHandle());
        window->makeKeyAndVisible();
    }

    // Moves the manual clock by hand, so the double-click cases land on exact times without
    // waiting.
    void after(Nanoseconds span) { runtime.clock->advance(span); }

    // The tint of the image drawn for `button`, its lightness: as it is (`white`) unless it is
    // drawn pressed.
    float drawnTint(const Button& button) {
        DrawList list;
        window->buildDrawList(list);
        const Rect frame = button.frame();
        // The frame is compared with the drawn rectangle unchanged, which works while the screen's
        // view has its origin at the window's. `open` and `under` differ in height, so neither can
        // be taken for the other.
        for (const DrawCommand& command : list) {
            if (command.kind == DrawCommand::Kind::image && command.rect == frame)
                return command.lightness;
        }
        // gtest's fatal macros need a function that returns void, so this records a failure and
        // returns a value anyway.
        ADD_FAILURE() << "the button is not drawn";
        return {};
    }

    // Must be declared before `window`, which is constructed from it.
    ManualRuntime runtime;
    std::shared_ptr<Window> window;
    ButtonScreen first;
    ButtonScreen second;
    std::shared_ptr<Button> open, other, under, back;
    const float white = kAsItIs;
};

TEST_F(PointerTest, AButtonActsOnReleaseInsideAndShowsPressedOnlyWhileThePointerIsOverIt) {
    EXPECT_TRUE(window->pointerDown({100, 270}));
    EXPECT_NE(drawnTint(*open), white) << "held, the button is drawn pressed";
    EXPECT_TRUE(first.presses.empty()) << "nothing acts on the way down";

    // Both y 200 and y 210 are above `open`, which starts at 250. The first move changes how the
    // button looks and returns true; the second changes nothing and returns false.
    EXPECT_TRUE(window->pointerMoved({100, 200}));
    EXPECT_EQ(drawnTint(*open), white) << "dragged off, it no longer looks pressed";
    EXPECT_FALSE(window->pointerMoved({100, 210})) << "still off: nothing to redraw";
    EXPECT_TRUE(window->pointerMoved({110, 280}));
    EXPECT_NE(drawnTint(*open), white) << "back over it, pressed again";

    // The release is 10 units right of and below the press: it need only be inside the same
    // button, not at the same point.
    EXPECT_TRUE(window->pointerUp({110, 280}));
    EXPECT_EQ(first.presses, std::vector<std::string>{"open"});
    EXPECT_EQ(window->topViewController(), &second);
}

TEST_F(PointerTest, APressReleasedAnywhereButWhereItBeganDoesNothing) {
    struct Case {
        const char* what;
        Point up;
    };
    const Case cases[] = {
        {"released on nothing", {100, 100}},
        {"released on another button", {100, 370}},
        {"released outside the window", {-20, 270}},
    };
    for (const Case& c : cases) {
        // The cases share one window, so each must leave no press held for the next.
        SCOPED_TRACE(c.what);
        window->pointerDown({100, 270});
        window->pointerMoved(c.up);
        window->pointerUp(c.up);
        EXPECT_TRUE(first.presses.empty());
        EXPECT_EQ(drawnTint(*open), white);
        EXPECT_EQ(drawnTint(*other), white);
    }
    // The point is on `open`, but the last case has already ended its press, so this release has
    // nothing to complete.
    EXPECT_FALSE(window->pointerUp({100, 270})) << "an up with no press before it is nothing";
    EXPECT_TRUE(first.presses.empty());
}

// The second click of a double-click lands on the button that lies under the first, on the
// screen the first one opened; a press elsewhere on it is meant for it.
TEST_F(PointerTest, ADoubleTapsSecondTapPressesNothingOnTheScreenTheFirstOpened) {
    struct Case {
        const char* what;
        Nanoseconds after;
        Point at;
        bool presses;
    };
    // Both time and distance count. The limit itself is outside the guarded time: one nanosecond
    // less is ignored, the full time is accepted. A tap 12 across and 15 down from the first is
    // still ignored, but one 40 across counts at once, although it falls on the same button,
    // `under`.
    const Case cases[] = {
        {"at once, on the spot", 0, {100, 270}, false},
        {"120 ms on", milliseconds(120), {100, 270}, false},
        {"300 ms on, a finger's width off", milliseconds(300), {112, 285}, false},
        {"just inside the double-click time", Window::kDoubleTapTime - 1, {100, 270}, false},
        {"at the end of the double-click time", Window::kDoubleTapTime, {100, 270}, true},
        {"at once, but far from the first tap", 0, {140, 270}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->tapAt({100, 270});
        ASSERT_EQ(window->topViewController(), &second);
        after(c.after);
        window->pointerDown(c.at);
        // An ignored tap must not even draw the button as pressed.
        EXPECT_EQ(drawnTint(*under) != white, c.presses);
        window->pointerUp(c.at);
        EXPECT_EQ(second.presses.size(), c.presses ? 1u : 0u);
        second.presses.clear();
        second.dismissModalViewController();
        // Lets the guarded time run out before the next case, so that this case's taps cannot
        // affect its opening tap on `open`.
        after(Window::kDoubleTapTime);
    }
}

TEST_F(PointerTest, AScreenThatAppearedByAKeyTakesATapAtOnce) {
    // With no focus yet, the first step back goes to the last button, `other`, and the second to
    // `open`.
    window->moveFocus(FocusMove::previous);
    window->moveFocus(FocusMove::previous);  // "open"
    ASSERT_TRUE(window->pressFocused());
    ASSERT_EQ(window->topViewController(), &second);
    // The clock has not moved and the point is inside `open`, so after a pointer tap this one
    // would be ignored. Opening the screen by key leaves nothing to guard against.
    EXPECT_TRUE(window->tapAt({100, 270}));
    EXPECT_EQ(second.presses, std::vector<std::string>{"under"});
}

TEST_F(PointerTest, EnterWithNoRingPressesTheFirstButtonInReadingOrder) {
    first.presentModalViewController(second);
    ASSERT_EQ(window->focusedButton(), nullptr);
    // Nothing is focused, so the press falls to `back` at the top left, although `under` was added
    // first.
    EXPECT_TRUE(window->pressFocused());
    EXPECT_EQ(second.presses, std::vector<std::string>{"back"});
}

TEST_F(PointerTest, AScreenChangeWhileHeldEndsThePressWithoutActing) {
    window->pointerDown({100, 370});
    // A timer changes the screen under the held button, then the first screen comes back.
    first.presentModalViewController(second);
    second.dismissModalViewController();
    EXPECT_EQ(drawnTint(*other), white) << "the button came back looking pressed";
    // With the double-click time over, the guard cannot be what stops the release below. The point
    // is still on `other`, so the result shows that the screen change itself ended the press.
    after(Window::kDoubleTapTime);
    EXPECT_FALSE(window->pointerUp({100, 370}));
    EXPECT_TRUE(first.presses.empty());
}

TEST_F(PointerTest, FocusWalksTheShownButtonsInReadingOrderAndShowsARing) {
    first.presentModalViewController(second);
    EXPECT_EQ(window->focusedButton(), nullptr) << "no focus until a key asks for it";

    EXPECT_TRUE(window->moveFocus(FocusMove::next));
    EXPECT_EQ(window->focusedButton(), back.get()) << "top left first, though added last";
    window->moveFocus(FocusMove::next);
    EXPECT_EQ(window->focusedButton(), under.get());
    window->moveFocus(FocusMove::next);
    EXPECT_EQ(window->focusedButton(), back.get()) << "wraps round";
    // The second screen has two buttons, so stepping back from `back`, the first, wraps to
    // `under`, the last.
    window->moveFocus(FocusMove::previous);
    EXPECT_EQ(window->focusedButton(), under.get());

    // The ring: four bands just outside the focused button, drawn last.
    DrawList list;
    window->buildDrawList(list);
    ASSERT_GE(list.size(), 4u);
    const Rect f = under->frame();
    // Grows into the box around the last four commands. It starts as the first band, so taking
    // that band in again in the loop changes nothing.
    Rect ring = list[list.size() - 4].rect;
    for (std::size_t i = list.size() - 4; i < list.size(); ++i) {
        EXPECT_EQ(list[i].kind, DrawCommand::Kind::fill);
        const Rect& r = list[i].rect;
        ring = makeRect(std::min(ring.minX(), r.minX()), std::min(ring.minY(), r.minY()),
                        std::max(ring.maxX(), r.maxX()) - std::min(ring.minX(), r.minX()),
                        std::max(ring.maxY(), r.maxY()) - std::min(ring.minY(), r.minY()));
    }
    EXPECT_LT(ring.minX(), f.minX());
    EXPECT_LT(ring.minY(), f.minY());
    EXPECT_GT(ring.maxX(), f.maxX());
    EXPECT_GT(ring.maxY(), f.maxY());
    EXPECT_LT(ring.minX(), f.minX() - 1) << "the ring stands clear of the button's edge";

    under->setHidden(true);
    EXPECT_EQ(window->focusedButton(), nullptr) << "a hidden button loses the focus";
    window->moveFocus(FocusMove::next);
    EXPECT_EQ(window->focusedButton(), back.get()) << "and is skipped";
    // The focus is on `back` by now, so with `under` shown again a single step reaches it.
    under->setHidden(false);

    window->moveFocus(FocusMove::next);
    EXPECT_TRUE(window->pressFocused());
    EXPECT_EQ(second.presses, std::vector<std::string>{"under"});
    // This point is on neither button, so it is the pointer going down, not a press on a button,
    // that clears the focus.
    window->pointerDown({5, 470});
    EXPECT_EQ(window->focusedButton(), nullptr) << "a pointer going down takes the focus away";
}

TEST_F(PointerTest, FocusIsLostWithItsScreenAndEscapeGoesBackOnlyWhereThereIsAWayBack) {
    window->moveFocus(FocusMove::previous);
    EXPECT_EQ(window->focusedButton(), other.get()) << "previous from nothing is the last";
    // Just the second screen has a button with ButtonRole::back, so here there is nothing to
    // press.
    EXPECT_FALSE(window->pressBackButton()) << "the first screen has no way back";

    window->moveFocus(FocusMove::previous);
    EXPECT_TRUE(window->pressFocused());  // "open", pressed by key: no guard applies
    EXPECT_EQ(window->topViewController(), &second);
    EXPECT_EQ(window->focusedButton(), nullptr);
    DrawList list;
    window->buildDrawList(list);
    // The old ring must go with the focus: no command may use its colour once the second screen is
    // up.
    for (const DrawCommand& command : list) EXPECT_NE(command.color, Window::kFocusRingColor);

    // Works with no button focused, and the dismissal in the action of `back` brings the first
    // screen to the top again.
    EXPECT_TRUE(window->pressBackButton());
    EXPECT_EQ(second.presses, std::vector<std::string>{"back"});
    EXPECT_EQ(window->topViewController(), &first);
}

}  // namespace
}  // namespace pomelo::platform
