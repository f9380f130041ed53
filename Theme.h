/*
 * Fixes the palette and the text styles as compile-time constants, which being inline are single
 * objects shared by the source files that include them. The styles are built from the colours, so
 * the colours must be declared first. A layout that needs a variant copies a style and changes the
 * copy.
 */
#pragma once

// The game's look, shared by every screen's layout.

#include "platform/Label.h"

namespace pomelo::theme {

using platform::Color;
using platform::FontWeight;
using platform::TextAlignment;
using platform::TextStyle;
using platform::TextWrapping;

inline constexpr Color kInk = Color::rgb(0x2b2d42);
inline constexpr Color kPaper = Color::rgb(0xfff8e7);
inline constexpr Color kButtonText = Color::rgb(0xffffff);
inline constexpr Color kBannerText = Color::rgb(0xf8f4e3);

// Values are positional: font size, colour, weight, alignment, wrapping.
inline constexpr TextStyle kTitle{40, kInk, FontWeight::bold, TextAlignment::center,
                                  TextWrapping::singleLine};
inline constexpr TextStyle kHeading{26, kInk, FontWeight::bold, TextAlignment::center,
                                    TextWrapping::singleLine};
// The one style that wraps; text in the others stays on a single line and must fit its frame.
inline constexpr TextStyle kBody{15, kInk, FontWeight::regular, TextAlignment::left,
                                 TextWrapping::atWidth};
inline constexpr TextStyle kButton{20, kButtonText, FontWeight::bold, TextAlignment::center,
                                   TextWrapping::singleLine};
inline constexpr TextStyle kCaption{13, kInk, FontWeight::regular, TextAlignment::left,
                                    TextWrapping::singleLine};
inline constexpr TextStyle kCounter{28, kInk, FontWeight::bold, TextAlignment::left,
                                    TextWrapping::singleLine};

}  // namespace pomelo::theme
