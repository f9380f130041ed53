#include "platform/launch/FileLineSink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/launch/DescriptorWait.h"

namespace pomelo::platform {

namespace {
// Large enough that a day of simulated play makes few system calls.
constexpr std::size_t kFlushAt = 64 * 1024;
}  // namespace

void FileLineSink::writeLine(std::string_view line) {
    if (failed()) return;
    buffer_.append(line);
    buffer_ += '\n';
    if (buffer_.size() >= kFlushAt) flush();
}

bool FileLineSink::flush() {
    std::size_t written = 0;
    while (!failed() && written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && isTryAgain(errno)) {
            waitUntilWritable(fd_);
            continue;
        }
        if (n <= 0) {
            error_ = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return !failed();
}

}  // namespace pomelo::platform
