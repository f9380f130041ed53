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
// Whether a text stays on one line or breaks its lines at its rectangle's width.
enum class TextWrapping { singleLine, atWidth };

struct TextStyle {
    float fontSize = 17;
    Color color = Color::rgb(0x000000);
    FontWeight weight = FontWeight::regular;
    TextAlignment alignment = TextAlignment::left;
    TextWrapping wrapping = TextWrapping::singleLine;
};

// An image's lightness that leaves it as it is.
inline constexpr float kAsItIs = 1;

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
    // Images only: each pixel's lightness is scaled by this, its hue and saturation kept
    // (scaledLightness in Color.h), so that a pressed button is drawn darker in its own colour.
    float lightness = kAsItIs;

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

using DrawList = std::vector<DrawCommand>;

// Every command is built by one of these, each appending one to the end of `list` (on top).
void appendFill(DrawList& list, const Rect& rect, Color color);
// The named image stretched into `rect`; nothing for an empty name (a view without an image).
void appendImage(DrawList& list, const Rect& rect, const std::string& name,
                 float lightness = kAsItIs);
// The text in `rect` as `style` sets it; nothing for an empty text.
void appendText(DrawList& list, const Rect& rect, const std::string& text, const TextStyle& style);

}  // namespace pomelo::platform
