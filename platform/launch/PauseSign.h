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

// The bot's sign, while a bot plays: a faint line along the top of the picture saying so, and
// how to take over (`takeOver`). There is no room for it outside the picture on every front
// end, so it lies over it, light enough to leave the game readable beneath.
void appendBotSign(DrawList& picture, std::string_view takeOver);

}  // namespace pomelo::platform
