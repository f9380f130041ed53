/*
 * Checks that keyOf matches tilt keys by physical code and shortcuts by the typed character. So
 * KeyQ typing "a" is no tilt key, while KeyR typing "p" is the P shortcut, in either case of the
 * letter. Unlisted or empty names give Key::other.
 */
#include <gtest/gtest.h>

#include "platform/web/PageKeys.h"

namespace pomelo::platform::web {
namespace {

TEST(PageKeys, TiltKeysGoByPlaceAndShortcutsByLetter) {
    struct Case {
        const char* code;
        const char* key;
        Key named;
    };
    const Case cases[] = {
        {"ArrowRight", "ArrowRight", Key::right},
        // AZERTY: the key at A's place says "q".
        {"KeyA", "q", Key::a},
        {"KeyQ", "a", Key::other},
        {"NumpadEnter", "Enter", Key::enter},
        {"Tab", "Tab", Key::tab},
        {"KeyR", "p", Key::p},
        {"KeyP", "P", Key::p},
        {"KeyK", "k", Key::other},
        {"", "", Key::other},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOf(c.code, c.key), c.named) << c.code << " " << c.key;
}

}  // namespace
}  // namespace pomelo::platform::web
