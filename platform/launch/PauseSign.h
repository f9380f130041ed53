#pragma once

// The pause sign: the picture dimmed, with "Paused" across it and what plays on. The session
// draws it over a game that is paused (the window lost the focus, the tab came back from the
// background, the player pressed P), on every front end; it is the platform's own, not a
// screen of the game's.

#include <string_view>

#include "platform/DrawList.h"

namespace pomelo::platform {

// Appends the sign to `picture`, a picture of the 320 x 480 point screen; `hint` says what plays
// on ("Tap to play on").
void appendPauseSign(DrawList& picture, std::string_view hint);

}  // namespace pomelo::platform
