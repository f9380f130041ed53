#pragma once

// What an application will draw, from a dry launch on a clock that never runs: the picture it
// shows first, then the picture of every screen its main interface lists (as each looks when
// first shown), back to back in one list. A front end learns from it which art to prepare, and
// in which order, before its window is even open. The dry launch writes no log and is torn
// down before returning.

#include "platform/Application.h"
#include "platform/DrawList.h"

namespace pomelo::platform {

DrawList screenPictures(MainInterfaceLoader loader);

}  // namespace pomelo::platform
