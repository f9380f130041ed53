#pragma once

// What the two launches of the browser game share. The page comes in two builds: the game as a
// player has it (PlayLaunch.cpp), and the same game with the query's test and demo hooks
// (HookLaunch.cpp: a seed, the bot, the event log, scripts and replays), which the page loads
// only when its query asks for one of them, so that a player's download holds none of their
// code. Each build defines pomelo_launch's own form (PageBridge.h); the rest of the page's calls
// are WebMain.cpp's, the same in both.

#include "platform/launch/AppInfo.h"
#include "platform/launch/Session.h"

namespace pomelo::platform::web {

class BrowserFrontEnd;

// Keeps the application that main() hands over, and starts the page: the game launches when
// the page has what it needs.
int startPage(const AppInfo& app);
// The application that main() handed over, once it has.
const AppInfo& launchedApp();
// A session's settings as every page has them: the browser's controls and signs.
SessionSettings pageSettings();
// Launches the application on the page and starts taking its events.
void launchPage(SessionSettings settings);
// The page's game once launched; null before.
BrowserFrontEnd* launchedPage();

}  // namespace pomelo::platform::web
