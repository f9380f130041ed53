#pragma once

// SDL's video on X11 asks D-Bus for the session bus, for input methods and to hold off the
// screensaver. Where no session bus can be found, libdbus goes on to start one through
// dbus-launch: it forks the whole game, threads and all, to run that program, the fork's child
// can hang on a lock another thread held at the fork (and the window with it, reading the
// child's pipe), and a dbus-daemon it starts outlives the game. The game needs nothing that
// only such a new, empty bus could give.

namespace pomelo::platform::sdl {

// Whether libdbus finds a session bus without starting one: the address the player's session
// gives (whatever it says, "autolaunch:" too), or the user's bus socket in XDG_RUNTIME_DIR.
// Either argument may be null.
bool sessionBusFindable(const char* address, const char* runtimeDir);

// Where none is findable, gives libdbus an address it fails on at once. Changes the
// environment: to be called before any other thread starts.
void leaveOutSessionBusLaunch();

}  // namespace pomelo::platform::sdl
