#pragma once

// Draws a draw list on the page's 2D canvas (see PageLibrary.js): fills, our SVG images from
// assets/, and text in the system's sans-serif fonts, no font of our own. The canvas is the
// 320 × 480 picture at the device's pixel ratio; images not yet downloaded are left out until
// they arrive, when the page asks for the frame again.

#include "platform/DrawList.h"

namespace pomelo::platform::web {

void paintOnCanvas(const DrawList& list);

}  // namespace pomelo::platform::web
