/*
 * Watches /dev/input through one non-blocking inotify descriptor, falling back to /dev until that
 * directory appears, when draining the events swaps one watch for the other.
 */
#include "platform/sdl/DeviceWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace pomelo::platform::sdl {

namespace {

constexpr const char* kInputDir = "/dev/input";
constexpr uint32_t kInputChanges = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM;

}  // namespace

DeviceWatch::DeviceWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || watchInput()) return;
    // A system without input devices yet (a container, a machine before its first device).
    devWatch_ = inotify_add_watch(fd_, "/dev", IN_CREATE | IN_MOVED_TO);
    if (devWatch_ >= 0) return;
    close(fd_);
    fd_ = -1;
}

DeviceWatch::~DeviceWatch() {
    if (fd_ >= 0) close(fd_);
}

bool DeviceWatch::watchInput() {
    // Fails while the directory is missing, so the result doubles as the test for its existence.
    return inotify_add_watch(fd_, kInputDir, kInputChanges) >= 0;
}

bool DeviceWatch::takeChanges() {
    if (fd_ < 0) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    // Reads until the queue is empty, since leftover events would keep the descriptor readable and
    // wake a poll at once.
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header with a name padded to 16 bytes advances 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // Real watch descriptors are positive, so with devWatch_ at -1 their events count as
            // input changes.
            if (event->wd != devWatch_) {
                changed = true;
            } else if (event->len > 0 && std::strcmp(event->name, "input") == 0 && watchInput()) {
                // Its devices may have come with it.
                inotify_rm_watch(fd_, devWatch_);
                devWatch_ = -1;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace pomelo::platform::sdl
