// The desktop program's entry into the platform: reads the command line, with the window's own
// flags, and hands the process to the chosen front end, the window (SDL2) or the headless mode.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/HeadlessFrontEnd.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/Launch.h"
#include "platform/launch/ShownInput.h"
#include "platform/sdl/KeyBindings.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace pomelo::platform {

namespace {

std::vector<FrontEndFlag> windowFlags(sdl::WindowOptions& window) {
    return {
        {"--scale", "N",
         "draw the 320x480 screen at N times (default: the largest\n"
         "whole scale that fits the display; a larger N is lowered\n"
         "to it)",
         [&window](const std::string& value) -> std::optional<std::string> {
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

// What --help says after the flags: the window's controls, and how to choose its renderer.
std::string helpEpilogue() {
    return std::string(sdl::controlsHelp()) +
           "\nEnvironment:\n"
           "  SDL_RENDER_DRIVER   the window's renderer: software, or opengl for the GPU\n"
           "                      (by default the GPU, unless its driver draws on the CPU)\n";
}

void print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int applicationMain(int argc, char** argv, const AppInfo& app) {
    sdl::WindowOptions window;
    const std::vector<FrontEndFlag> flags = windowFlags(window);
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), flags);
    if (parsed.error) {
        reportError(app, parsed.error->message + " (try '" + app.name + " --help')");
        return kExitBadInput;
    }
    const Options& options = parsed.options;
    if (options.help) {
        print(usageText(app, flags, helpEpilogue()));
        return kExitOk;
    }
    if (options.version) {
        print(versionText(app));
        return kExitOk;
    }
    if (options.headless) return headless::run(options, app);
    return sdl::run(options, window, app);
}

}  // namespace pomelo::platform
