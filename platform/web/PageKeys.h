#pragma once

// The page's keys as the platform names them (platform/launch/KeyBindings.h). Needs no
// browser: the front end hands over a keyboard event's `code` (where the key lies on a US
// keyboard, whatever the layout: A and D side by side, the arrows) and its `key` (what it says:
// P and Q, as shortcuts go).

#include <string_view>

#include "platform/launch/KeyBindings.h"

namespace pomelo::platform::web {

// Key::other for a key the game has no use for.
Key keyOf(std::string_view code, std::string_view key);

}  // namespace pomelo::platform::web
