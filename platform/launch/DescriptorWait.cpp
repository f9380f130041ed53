#include "platform/launch/DescriptorWait.h"

#include <poll.h>

#include <cerrno>

namespace pomelo::platform {

namespace {

// Polls `fd` for `events` for up to `timeout` milliseconds (-1: no limit); whether it is ready.
bool waitFor(int fd, short events, int timeout) {
    pollfd wanted{fd, events, 0};
    while (true) {
        const int ready = ::poll(&wanted, 1, timeout);
        // A signal that interrupts the wait is for whoever handles it; the wait goes on.
        if (ready < 0 && errno == EINTR) continue;
        // A poll that fails cannot tell: the read or write that follows says why.
        return ready != 0;
    }
}

}  // namespace

bool isTryAgain(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

bool isReadableNow(int fd) {
    return waitFor(fd, POLLIN, 0);
}

void waitUntilReadable(int fd) {
    waitFor(fd, POLLIN, -1);
}

void waitUntilWritable(int fd) {
    waitFor(fd, POLLOUT, -1);
}

}  // namespace pomelo::platform
