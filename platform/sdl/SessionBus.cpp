#include "platform/sdl/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace pomelo::platform::sdl {

bool sessionBusFindable(const char* address, const char* runtimeDir) {
    if (address && *address) return true;
    // libdbus takes the socket only as an absolute path, a socket and the user's own.
    if (!runtimeDir || runtimeDir[0] != '/') return false;
    struct stat info {};
    const std::string socket = std::string(runtimeDir) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

void leaveOutSessionBusLaunch() {
    if (sessionBusFindable(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                           std::getenv("XDG_RUNTIME_DIR"))) {
        return;
    }
    // A transport libdbus does not know: the connection fails there and then, and SDL goes on
    // without D-Bus (the screensaver is held off through X11 instead).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace pomelo::platform::sdl
