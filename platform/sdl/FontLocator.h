#pragma once

// Finds the fonts the game's text is drawn in through fontconfig: DejaVu Sans, regular and
// bold (Debian's fonts-dejavu-core). Where it is missing, fontconfig's nearest sans-serif
// stands in; only a system with no usable font at all is an error.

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

}  // namespace pomelo::platform::sdl
