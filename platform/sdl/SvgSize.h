#pragma once

// The size an SVG's art was drawn for: the width and height of its root element, in points
// (plain numbers or "px"). Needs no SDL.

#include <optional>
#include <string_view>

#include "platform/Geometry.h"

namespace pomelo::platform::sdl {

// Nothing when the root element has no absolute width and height (percentages, other units).
std::optional<Size> svgSize(std::string_view svg);

}  // namespace pomelo::platform::sdl
