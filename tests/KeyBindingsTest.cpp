/*
 * Feeds keys, modifiers and a context to actionForKeyDown from a table and compares the optional
 * action that comes back, nullopt standing for a key that does nothing. Releases go through
 * tiltKeyReleasedBy, which takes the key alone.
 */
#include <gtest/gtest.h>

#include "platform/launch/KeyBindings.h"

namespace pomelo::platform {
namespace {

constexpr KeyModifiers kNone{};
// The flags are positional: shift, then ctrl, then alt.
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};

// Tilt actions name the key that tilts; the table's other actions give just a command and leave
// that field at its default.
constexpr KeyAction tilt(TiltKey k) {
    return {KeyCommand::tilt, k};
}

TEST(KeyBindings, ArrowsTiltWhereTheCloudIsSteeredAndMoveTheFocusElsewhere) {
    struct Case {
        const char* what;
        Key key;
        KeyModifiers modifiers;
        KeyContext context;
        std::optional<KeyAction> action;
    };
    // The context decides for Left and Right: Left tilts while steering but moves the focus back
    // on a menu. Down moves the focus even in a game, and A tilts even on a menu.
    const Case cases[] = {
        {"Left in a game", Key::left, kNone, KeyContext::steering, tilt(TiltKey::leftArrow)},
        {"Right in a game", Key::right, kNone, KeyContext::steering, tilt(TiltKey::rightArrow)},
        {"Left on a menu", Key::left, kNone, KeyContext::menu,
         KeyAction{KeyCommand::focusPrevious}},
        {"Right on a menu", Key::right, kNone, KeyContext::menu, KeyAction{KeyCommand::focusNext}},
        {"A on a menu", Key::a, kNone, KeyContext::menu, tilt(TiltKey::a)},
        {"D in a game", Key::d, kNone, KeyContext::steering, tilt(TiltKey::d)},
        {"Down in a game", Key::down, kNone, KeyContext::steering,
         KeyAction{KeyCommand::focusNext}},
        {"Up on a menu", Key::up, kNone, KeyContext::menu, KeyAction{KeyCommand::focusPrevious}},
        {"Tab", Key::tab, kNone, KeyContext::steering, KeyAction{KeyCommand::focusNext}},
        {"Shift+Tab", Key::tab, kShift, KeyContext::menu, KeyAction{KeyCommand::focusPrevious}},
        {"Alt+Tab, the window manager's", Key::tab, kAlt, KeyContext::menu, std::nullopt},
        {"Enter", Key::enter, kNone, KeyContext::menu, KeyAction{KeyCommand::pressFocused}},
        {"Space", Key::space, kNone, KeyContext::steering, KeyAction{KeyCommand::pressFocused}},
        {"Escape", Key::escape, kNone, KeyContext::steering, KeyAction{KeyCommand::back}},
        {"P", Key::p, kNone, KeyContext::steering, KeyAction{KeyCommand::pause}},
        {"Ctrl+Q", Key::q, kCtrl, KeyContext::menu, KeyAction{KeyCommand::quit}},
        {"Q alone", Key::q, kNone, KeyContext::menu, std::nullopt},
        {"F11", Key::f11, kNone, KeyContext::menu, KeyAction{KeyCommand::toggleFullscreen}},
        {"an unbound key", Key::other, kNone, KeyContext::steering, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(actionForKeyDown(c.key, c.modifiers, c.context), c.action) << c.what;
    }
}

TEST(KeyBindings, ReleasingATiltKeyStopsItsTiltOnAnyScreen) {
    // A tilt begun in a game may end after the screen has changed, so the release is matched
    // without a context; otherwise the tilt could stick.
    EXPECT_EQ(tiltKeyReleasedBy(Key::right), TiltKey::rightArrow);
    EXPECT_EQ(tiltKeyReleasedBy(Key::a), TiltKey::a);
    EXPECT_EQ(tiltKeyReleasedBy(Key::up), std::nullopt);
}

}  // namespace
}  // namespace pomelo::platform
