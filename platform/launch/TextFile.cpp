#include "platform/launch/TextFile.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/launch/DescriptorWait.h"

namespace pomelo::platform {

namespace {

TextFile failure(std::string why) {
    TextFile file;
    file.error = std::move(why);
    return file;
}

TextFile tooLarge(std::size_t limit) {
    return failure(largerThanText(limit));
}

// Waits until `fd` has something to read or `stopFd` is readable; true for the stop. Both in one
// poll, so that a stop that comes just before a read that would wait is not missed.
bool stoppedBeforeData(int fd, int stopFd) {
    if (stopFd < 0) return false;
    while (true) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {fd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // A descriptor that cannot be polled is left for the read to report.
        return ready > 0 && fds[0].revents != 0;
    }
}

}  // namespace

std::string largerThanText(std::size_t limit) {
    return "larger than " + std::to_string(limit / 1024) + " KB";
}

TextFile readTextFile(const std::string& path, std::size_t limit) {
    return readTextFile(ReadableFile::open(path), limit);
}

TextFile readTextFile(const ReadableFile& file, std::size_t limit, int stopFd) {
    if (!file.isOpen()) return failure(file.error());
    // A regular file's size is known before reading: one too large is refused unread.
    if (file.size() && *file.size() > limit) return tooLarge(limit);
    TextFile read;
    char buffer[16384];
    while (true) {
        if (stoppedBeforeData(file.fd(), stopFd)) return failure(std::strerror(EINTR));
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            if (isTryAgain(errno)) {
                waitUntilReadable(file.fd());
                continue;
            }
            return failure(std::strerror(errno));
        }
        if (got == 0) return read;
        if (read.text.size() + static_cast<std::size_t>(got) > limit) return tooLarge(limit);
        read.text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace pomelo::platform
