/*
 * Finds the key for a keyboard event, first by where it lies, then by the letter it types.
 */
#include "platform/web/PageKeys.h"

namespace pomelo::platform::web {

Key keyOf(std::string_view code, std::string_view key) {
    struct Named {
        std::string_view name;
        Key key;
    };
    constexpr Named kByPlace[] = {
        {"ArrowLeft", Key::left}, {"ArrowRight", Key::right}, {"ArrowUp", Key::up},
        {"ArrowDown", Key::down}, {"KeyA", Key::a},           {"KeyD", Key::d},
        {"Tab", Key::tab},        {"Enter", Key::enter},      {"NumpadEnter", Key::enter},
        {"Space", Key::space},    {"Escape", Key::escape},    {"F11", Key::f11},
    };
    for (const Named& named : kByPlace) {
        if (code == named.name) return named.key;
    }
    // Place wins over letter: on a French layout the key at KeyA types q but is Key::a. Both cases
    // count, so Shift changes nothing.
    if (key == "p" || key == "P") return Key::p;
    if (key == "q" || key == "Q") return Key::q;
    return Key::other;
}

}  // namespace pomelo::platform::web
