#include "platform/launch/DescriptorWait.h"

#include <poll.h>

#include <cerrno>

namespace pomelo::platform {

namespace {

void waitFor(int fd, short events) {
    pollfd wanted{fd, events, 0};
    // A signal that interrupts the wait is for whoever handles it; the wait goes on.
    while (::poll(&wanted, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool isTryAgain(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

void waitUntilReadable(int fd) {
    waitFor(fd, POLLIN);
}

void waitUntilWritable(int fd) {
    waitFor(fd, POLLOUT);
}

}  // namespace pomelo::platform
