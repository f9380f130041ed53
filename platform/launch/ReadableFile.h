#pragma once

// A file that someone named (a script, a recorded tilt, an image), opened for reading so that
// whatever lies where the file should be gets an answer, not a hang: it is looked at before
// anything is read, a folder is always refused, and so is every kind of file its reader does not
// take (a device such as /dev/zero, a named pipe that would wait for a writer). A name is only a
// name: "-" is a file called so. Standard input is for the readers that take it to ask for.

#include <cstddef>
#include <optional>
#include <string>

namespace pomelo::platform {

// What a reader takes besides a regular file: a named pipe, opened to be read as it is written,
// waiting for its writer first or not (then reads answer "try again" until it writes, and may
// read as ended until it has come: poll first, see LineStream.h).
enum class AlsoReadable { nothing, namedPipe, namedPipeWithoutWaiting };

class ReadableFile {
  public:
    // Opens the file at `path`.
    static ReadableFile open(const std::string& path, AlsoReadable also = AlsoReadable::nothing);
    // The process's standard input, whatever it is (a terminal, a pipe, a redirected file) but a
    // folder. It stays open when this goes.
    static ReadableFile standardInput();

    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ~ReadableFile();  // closes what open() opened

    bool isOpen() const { return fd_ >= 0; }
    // Reads of a file that open() opened block; standard input may have been made non-blocking
    // by whoever started the process, and its readers wait it out (DescriptorWait.h).
    int fd() const { return fd_; }
    // Why the file is not open, as "No such file or directory", "Is a directory" or "not a
    // regular file".
    const std::string& error() const { return error_; }
    // The size of a regular file that open() opened; unknown for a pipe and standard input.
    std::optional<std::size_t> size() const { return size_; }
    // Gives up the descriptor, which the caller now closes (but standard input's), and leaves
    // this file closed.
    int release();

  private:
    ReadableFile() = default;
    static ReadableFile failure(std::string why);

    int fd_ = -1;
    bool owned_ = false;
    std::optional<std::size_t> size_;
    std::string error_;
};

}  // namespace pomelo::platform
