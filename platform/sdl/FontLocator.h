#pragma once

// Finds the fonts the game's text is drawn in: DejaVu Sans, regular and bold, where Debian's
// fonts-dejavu-core puts them, else through fontconfig. Where the family is missing,
// fontconfig's nearest sans-serif stands in; only a system with no usable font at all is an
// error.

#include <optional>
#include <string>

namespace pomelo::platform::sdl {

struct FontFiles {
    std::string regular;
    std::string bold;
};

struct LocatedFonts {
    std::optional<FontFiles> files;
    std::string error;  // one line, when files is empty
};

LocatedFonts locateFonts();
// The fonts fontconfig matches to the family, wherever they are.
LocatedFonts locateFontsThroughFontconfig();

}  // namespace pomelo::platform::sdl
