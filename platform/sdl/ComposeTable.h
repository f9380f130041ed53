#pragma once

// The game takes no text: its keys are read as keys. X11's input method would still read the
// locale's whole Compose table as SDL starts, to compose text nobody types: for the usual
// UTF-8 locales that is thousands of sequences, half a mebibyte of memory and about a fifth of
// the window's launch. xkbcommon, where SDL reads the keyboard through it, looks for the same
// table in the same place.

namespace pomelo::platform::sdl {

// Points the input method at an empty Compose table. Changes the environment: to be called
// before any other thread starts.
void leaveOutComposeTable();

}  // namespace pomelo::platform::sdl
