#pragma once

// Every text that tells a player how to play on one front end, in one place: the sentences the
// game's About screen shows (through Runtime::controlsDescription) and the desktop's --help
// table. The bindings themselves are the front ends' (platform/sdl/KeyBindings.cpp for the
// window's keys); these texts must say what they do.

#include <string>
#include <string_view>

namespace pomelo::platform {

// The desktop window, in sentences for the About screen.
std::string_view desktopControlsForPlayers();
// The desktop window, as the table that --help prints after the flags, laid out as the flags
// are (helpLine).
std::string desktopControlsTable();
// The browser, in sentences for the About screen.
std::string_view browserControlsForPlayers();

// What the bot's sign says, while a bot plays, in the window and on a page.
std::string_view desktopBotSign();
std::string_view browserBotSign();
// The same while a replay plays.
std::string_view desktopReplaySign();
std::string_view browserReplaySign();

// What the pause sign says plays on, in the window and on a page.
std::string_view desktopPauseHint();
std::string_view browserPauseHint();

}  // namespace pomelo::platform
