#include "platform/launch/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pomelo::platform {

namespace {

TextFile failure(std::string why) {
    TextFile file;
    file.error = std::move(why);
    return file;
}

TextFile readAll(int fd, std::size_t limit) {
    TextFile file;
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure(std::strerror(errno));
        }
        if (got == 0) return file;
        if (file.text.size() + static_cast<std::size_t>(got) > limit) {
            return failure("larger than " + std::to_string(limit / 1024) + " KB");
        }
        file.text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

TextFile readTextFile(const std::string& path, std::size_t limit) {
    if (path == "-") {
        struct stat info {};
        if (::fstat(STDIN_FILENO, &info) != 0) return failure(std::strerror(errno));
        if (S_ISDIR(info.st_mode)) return failure(std::strerror(EISDIR));
        return readAll(STDIN_FILENO, limit);
    }
    // O_NONBLOCK so that opening a FIFO with no writer cannot hang; it is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(std::strerror(errno));
    struct stat info {};
    TextFile file;
    if (::fstat(fd, &info) != 0) {
        file = failure(std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
        file = failure(std::strerror(EISDIR));
    } else if (!S_ISREG(info.st_mode)) {
        file = failure("not a regular file");
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        file = failure("larger than " + std::to_string(limit / 1024) + " KB");
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file = readAll(fd, limit);
    }
    ::close(fd);
    return file;
}

}  // namespace pomelo::platform
