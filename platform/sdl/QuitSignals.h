#pragma once

// SIGINT and SIGTERM as the player's request to quit, whenever they land: from the moment
// installQuitSignals() runs (first thing in the window program) to the exit. A signal sets a
// flag and makes quitSignalFd() readable for good, so that every wait that polls that
// descriptor (for window events, for the script on standard input, for room in the log's pipe)
// ends at once, and none can miss a signal that lands just before it starts. Needs no SDL.
//
// The signals are process-wide, so this is one set of handlers per process.

namespace pomelo::platform::sdl {

// Blocks the two signals, so that one that lands before the handlers are in place waits for
// them instead of ending the process. The block outlasts an exec: `pomelo` holds them while it
// hands over to the window program.
void holdQuitSignals();
// Unblocks them: one that landed while they were held is delivered now.
void releaseQuitSignals();

// Installs the handlers (once) and releases the two signals.
void installQuitSignals();

// Whether SIGINT or SIGTERM has landed since installQuitSignals().
bool quitRequested();

// Readable from the moment a signal has landed to the exit (nobody drains it); -1 before
// installQuitSignals().
int quitSignalFd();

}  // namespace pomelo::platform::sdl
