#include "platform/launch/FileLineSink.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/launch/DescriptorWait.h"

namespace pomelo::platform {

namespace {
// Large enough that a day of simulated play makes few system calls.
constexpr std::size_t kFlushAt = 64 * 1024;
// What a pipe takes in one piece: a write of no more is never split.
constexpr std::size_t kWholePiece = PIPE_BUF;
}  // namespace

void FileLineSink::writeLine(std::string_view line) {
    if (failed()) return;
    buffer_.append(line);
    buffer_ += '\n';
    if (buffer_.size() >= kFlushAt) flush();
}

std::size_t FileLineSink::nextPiece(std::size_t from) const {
    const std::size_t left = buffer_.size() - from;
    if (left <= kWholePiece) return left;
    // The last line end that fits; a line longer than a piece goes by itself, in pieces.
    const std::size_t end = buffer_.rfind('\n', from + kWholePiece - 1);
    return end != std::string::npos && end >= from ? end + 1 - from : kWholePiece;
}

bool FileLineSink::waitForRoom() {
    if (stopFd_ < 0) return true;
    while (true) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Whatever the output is (a file, a closed pipe), the write says what is wrong with it.
        if (ready < 0 || fds[0].revents != 0) return true;
        if (fds[1].revents != 0) return false;
    }
}

bool FileLineSink::flush() {
    std::size_t written = 0;
    std::size_t pieceEnd = 0;
    while (!failed() && written < buffer_.size()) {
        // A piece once begun is finished: the lines stay whole.
        if (written == pieceEnd) {
            if (!waitForRoom()) {
                dropped_ = true;
                break;
            }
            pieceEnd = written + nextPiece(written);
        }
        const ssize_t n = ::write(fd_, buffer_.data() + written, pieceEnd - written);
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
