/*
 * Builds the table of window flags for the shared command-line parser, whose matches call the
 * lambdas here; each writes straight into the caller's `window` and returns nothing, or a
 * complaint.
 */
#include "platform/desktop/WindowFlags.h"

#include <optional>
#include <string>

#include "platform/ShownInput.h"

namespace pomelo::platform {

std::vector<FrontEndFlag> windowFlags(sdl::WindowOptions& window) {
    return {
        {"--scale", "N",
         "draw the 320x480 screen at N times (default: the largest\n"
         "whole scale that fits the display; a larger N is lowered\n"
         "to it)",
         [&window](const std::string& value) -> std::optional<std::string> {
             // Both ends count: 1 and 16 are taken, while 0, 17, an empty value and "2x" get the
             // complaint.
             const auto scale = wholeNumberWithin(value, 1, 16);
             if (!scale) return shownInput(value) + " is not a whole number from 1 to 16";
             window.scale = static_cast<int>(*scale);
             return std::nullopt;
         }},
        {"--fullscreen", "", "start in fullscreen (F11 toggles it)",
         [&window](const std::string&) -> std::optional<std::string> {
             window.fullscreen = true;
             return std::nullopt;
         }},
    };
}

}  // namespace pomelo::platform
