// `pomelo`'s way to a window: exec the window program, found beside this binary (a build tree)
// or in ../libexec/pomelo (an installed tree).

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/desktop/OpenWindow.h"
#include "platform/launch/Launch.h"

namespace pomelo::platform {

namespace {

constexpr const char* kWindowProgram = "pomelo-window";

std::filesystem::path windowProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return kWindowProgram;
    const std::filesystem::path dir = self.parent_path();
    for (const std::filesystem::path& candidate :
         {dir / kWindowProgram, dir / ".." / "libexec" / "pomelo" / kWindowProgram}) {
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return dir / kWindowProgram;
}

}  // namespace

int openWindow(const Options&, const sdl::WindowOptions&, const AppInfo& app, char** argv) {
    const std::filesystem::path program = windowProgram();
    // SIGINT and SIGTERM are blocked (ApplicationMain.cpp) and stay blocked across exec, so
    // that one landing before the window program has its handlers in place waits for them.
    execv(program.c_str(), argv);
    const int failure = errno;
    reportError(app, "cannot open the window: " + program.string() + ": " + std::strerror(failure));
    return kExitCannotPlay;
}

}  // namespace pomelo::platform
