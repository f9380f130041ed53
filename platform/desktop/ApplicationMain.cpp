// The desktop program's entry into the platform: reads the command line and hands the process
// to the chosen front end, the window (SDL2) or the headless mode.

#include <iostream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace pomelo::platform {

int applicationMain(int argc, char** argv, MainInterfaceLoader loader) {
    const std::string program = argc > 0 ? std::string(argv[0]) : "pomelo";
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (parsed.error) {
        std::cerr << "pomelo: " << parsed.error->message << " (try 'pomelo --help')\n";
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << usageText("pomelo");
        return 0;
    }
    if (options.version) {
        std::cout << versionText();
        return 0;
    }
    if (options.headless) return headless::run(options, loader);
    return sdl::run(options, loader);
}

}  // namespace pomelo::platform
