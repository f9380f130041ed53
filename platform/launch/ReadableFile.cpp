/*
 * Turns a path or standard input into a descriptor that is ready to read, or into an object that
 * holds only the reason it is not. A path is opened first and then examined through the
 * descriptor, whose type and the caller's AlsoReadable decide whether it is kept. Ownership
 * travels with owned_: moves and release() hand it over, and the destructor closes only what is
 * still owned.
 */
#include "platform/launch/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pomelo::platform {

ReadableFile ReadableFile::failure(std::string why) {
    ReadableFile file;
    file.error_ = std::move(why);
    return file;
}

ReadableFile ReadableFile::open(const std::string& path, AlsoReadable also) {
    // O_NONBLOCK so that looking at a named pipe does not wait for its writer yet.
    ReadableFile file;
    file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd_ < 0) return failure(std::strerror(errno));
    // From here a refusal also closes the descriptor, through the local object's destructor; the
    // error text is built before that, while errno is still the failed call's.
    file.owned_ = true;
    struct stat info {};
    if (::fstat(file.fd_, &info) != 0) return failure(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failure(std::strerror(EISDIR));
    if (S_ISREG(info.st_mode)) {
        ::fcntl(file.fd_, F_SETFL, ::fcntl(file.fd_, F_GETFL) & ~O_NONBLOCK);
        file.size_ = static_cast<std::size_t>(info.st_size);
        return file;
    }
    if (also == AlsoReadable::namedPipeWithoutWaiting && S_ISFIFO(info.st_mode)) return file;
    if (also == AlsoReadable::namedPipe && S_ISFIFO(info.st_mode)) {
        // A named pipe is a stream that another program writes: waiting for it is the point.
        ::close(file.release());
        // Without O_NONBLOCK this open waits until a writer has the pipe open.
        file.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file.fd_ < 0) return failure(std::strerror(errno));
        file.owned_ = true;
        return file;
    }
    return failure(also == AlsoReadable::nothing ? "not a regular file"
                                                 : "not a regular file or a pipe");
}

ReadableFile ReadableFile::standardInput() {
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0) return failure(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return failure(std::strerror(EISDIR));
    ReadableFile file;
    // owned_ stays false, so neither the destructor nor a move assignment closes descriptor 0.
    file.fd_ = STDIN_FILENO;
    return file;
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      owned_(std::exchange(other.owned_, false)),
      size_(other.size_),
      error_(std::move(other.error_)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    if (this != &other) {
        if (owned_) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        owned_ = std::exchange(other.owned_, false);
        size_ = other.size_;
        error_ = std::move(other.error_);
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    if (owned_) ::close(fd_);
}

int ReadableFile::release() {
    owned_ = false;
    return std::exchange(fd_, -1);
}

}  // namespace pomelo::platform
