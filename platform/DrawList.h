#pragma once

// What a front end draws: the shown view tree flattened, back to front, into three primitives,
// each with a rectangle in window points. A front end that can fill a rectangle, draw a named
// image stretched into one and draw text inside one can draw every screen.

#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"

namespace pomelo::platform {

enum class TextAlignment { left, center, right };
enum class FontWeight { regular, bold };

struct DrawCommand {
    enum class Kind { fill, image, text };

    Kind kind = Kind::fill;
    Rect rect;
    Color color;         // fill colour, or text colour
    std::string name;    // image name (an asset), or the text
    float fontSize = 0;  // text only, in points
    FontWeight weight = FontWeight::regular;
    TextAlignment alignment = TextAlignment::left;
    // Text only: break lines at the rectangle's width. Text, wrapped or not, stands centred
    // vertically in its rectangle.
    bool wraps = false;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace pomelo::platform
