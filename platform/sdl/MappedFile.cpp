/*
 * Maps a whole file through a short-lived descriptor and hands the mapping to one owner, which
 * unmaps it when destroyed or assigned over. Moves empty their source, so each mapping is released
 * once.
 */
#include "platform/sdl/MappedFile.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/launch/ReadableFile.h"

namespace pomelo::platform::sdl {

std::optional<MappedFile> MappedFile::open(const std::string& path, std::string& error) {
    const ReadableFile file = ReadableFile::open(path);
    if (!file.isOpen()) {
        error = file.error();
        return std::nullopt;
    }
    // An unknown size counts as 0, and mmap refuses a length of 0.
    const std::size_t size = file.size().value_or(0);
    if (size == 0) {
        error = "empty";
        return std::nullopt;
    }
    // The mapping outlives the descriptor, which closes here.
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd(), 0);
    // Failure is MAP_FAILED, not null.
    if (data == MAP_FAILED) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return MappedFile(data, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test, assigning an object to itself would unmap its own bytes.
    if (this != &other) {
        if (data_) munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

}  // namespace pomelo::platform::sdl
