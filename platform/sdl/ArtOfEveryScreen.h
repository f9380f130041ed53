#pragma once

// Which images an application will draw, and at what size, from a dry launch on a clock that
// never runs: first those of the picture it shows first, then those of every view of every
// screen its main interface lists, shown or hidden (a hidden view may be drawn later), in
// that order. A front end prepares its art from it before its window is even open.
//
// The result is a draw list of image commands whose names and sizes are what will be drawn;
// the positions of those from hidden views mean nothing. The dry launch writes no log and is
// torn down before returning. Needs no SDL.

#include "platform/Application.h"
#include "platform/DrawList.h"

namespace pomelo::platform::sdl {

DrawList artOfEveryScreen(MainInterfaceLoader loader);

// Appends the images of every view of `screen`, shown or hidden, at the sizes they are drawn at.
void appendArtOfScreen(DrawList& list, ViewController& screen);

}  // namespace pomelo::platform::sdl
