#pragma once

// A file's bytes mapped read-only into memory: read as they are touched, shared with every other
// reader of the file, and no descriptor kept open. For the fonts, which FreeType opens once per
// pixel size straight from these bytes: every size reads the same pages.

#include <cstddef>
#include <optional>
#include <string>

namespace pomelo::platform::sdl {

class MappedFile {
  public:
    // The regular file at `path`; nothing, with `error` set ("No such file or directory",
    // "empty"), when it cannot be mapped.
    static std::optional<MappedFile> open(const std::string& path, std::string& error);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace pomelo::platform::sdl
