#include "platform/launch/LineStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ShownInput.h"
#include "platform/launch/DescriptorWait.h"
#include "platform/launch/ReadableFile.h"

namespace pomelo::platform {

namespace {

constexpr std::size_t kReadSize = 16384;

}  // namespace

int openLineStream(const std::string& path, std::string& error) {
    // Standard input may be a terminal, a pipe or a redirected file; a device with no lines in it
    // (/dev/zero) ends at its first too long line.
    ReadableFile file = path == "-" ? ReadableFile::standardInput()
                                    : ReadableFile::open(path, AlsoReadable::namedPipe);
    if (!file.isOpen()) {
        error = file.error();
        return -1;
    }
    return file.release();
}

std::size_t LineStream::markBefore(std::size_t length) const {
    if (number_ > 0) return 0;
    const std::string_view first(buffer_.data() + start_, length);
    return first.size() - withoutByteOrderMark(first).size();
}

LineStream::Status LineStream::next(TextLine& line) {
    while (true) {
        const std::size_t newline = buffer_.find('\n', start_);
        const bool whole = newline != std::string::npos;
        const std::size_t length = (whole ? newline : buffer_.size()) - start_;
        if (!whole && length - markBefore(length) > kLongestLine) {
            // Whatever follows belongs to a line that is already an error.
            line.number = ++number_;
            line.words.clear();
            line.tooLong = true;
            buffer_.clear();
            start_ = 0;
            return Status::line;
        }
        if (whole || (ended_ && length > 0)) {
            current_.assign(buffer_, start_, length);
            start_ += length + (whole ? 1 : 0);
            line.number = ++number_;
            if (number_ == 1) current_ = std::string(withoutByteOrderMark(current_));
            if (current_.size() > kLongestLine) {
                line.words.clear();
                line.tooLong = true;
                return Status::line;
            }
            splitWords(current_, line);
            if (!line.words.empty()) return Status::line;
            continue;
        }
        if (ended_) return Status::end;
        buffer_.erase(0, start_);
        start_ = 0;
        if (const std::optional<Status> stopped = readMore()) return *stopped;
    }
}

std::optional<LineStream::Status> LineStream::readMore() {
    // A named pipe opened without waiting reads as ended until its writer comes: only what
    // poll says has arrived (or ended) is read.
    if (blocking_ == Blocking::never && !isReadableNow(fd_)) return Status::waiting;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kReadSize);
    while (true) {
        const ssize_t got = ::read(fd_, buffer_.data() + had, kReadSize);
        if (got < 0 && errno == EINTR) {
            if (!interrupted_ || !interrupted_()) continue;
            buffer_.resize(had);
            ended_ = true;
            return std::nullopt;
        }
        if (got < 0 && isTryAgain(errno)) {
            if (blocking_ == Blocking::never) {
                buffer_.resize(had);
                return Status::waiting;
            }
            waitUntilReadable(fd_);
            continue;
        }
        if (got < 0) {
            error_ = std::strerror(errno);
            buffer_.resize(had);
            return Status::failed;
        }
        buffer_.resize(had + static_cast<std::size_t>(got));
        if (got == 0) ended_ = true;
        return std::nullopt;
    }
}

}  // namespace pomelo::platform
