#pragma once

// The names of keys and gamepad buttons as text files write them (a replay's "key tab"): one
// word each, lower case, the same on every front end.

#include <optional>
#include <string_view>

#include "platform/launch/KeyBindings.h"

namespace pomelo::platform {

std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);
std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonNamed(std::string_view name);

}  // namespace pomelo::platform
