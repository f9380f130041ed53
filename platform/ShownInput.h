#pragma once

// Untrusted text (a script's word, a file name, a flag's value) as it may appear in a message:
// in single quotes, with every byte that could act on a terminal written as an escape, and cut
// to a short length, so that no input can retitle or clear the terminal, split a message over
// two lines or make it a megabyte long.

#include <cstddef>
#include <string>
#include <string_view>

namespace pomelo::platform {

inline constexpr std::size_t kShownInputLength = 40;
// File names are longer than words, and worth showing whole more often.
inline constexpr std::size_t kShownPathLength = 160;

// "'jump'"; "'a\nb'" for a newline; "'\x1b]0;owned\x07'" for an escape sequence; a NUL as \0,
// a byte that is not UTF-8 as \xff, a backslash as \\. Valid UTF-8 stays as it is, but for the
// C1 controls and the bidirectional overrides, written as \u{202e}. What would make the shown
// text (escapes and all) longer than `longest` bytes is left out, and "..." follows the quote.
std::string shownInput(std::string_view text, std::size_t longest = kShownInputLength);
// The same without the quotes: "walk.tilt", for a file name that a message shows as "walk.tilt:3".
std::string escapedInput(std::string_view text, std::size_t longest = kShownPathLength);

// A UTF-8 byte order mark, which some editors put at the start of a text file, is no part of
// the text.
std::string_view withoutByteOrderMark(std::string_view text);

}  // namespace pomelo::platform
