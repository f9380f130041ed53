#pragma once

// Log lines to a file descriptor (standard output), buffered, with write errors reported rather
// than lost: a full disk, a closed pipe or a closed descriptor makes failed() true, and the
// front end stops with a message instead of playing on with nobody reading.

#include <string>

#include "platform/LineSink.h"

namespace pomelo::platform {

class FileLineSink final : public LineSink {
  public:
    explicit FileLineSink(int fd) : fd_(fd) {}
    ~FileLineSink() override { flush(); }
    FileLineSink(const FileLineSink&) = delete;
    FileLineSink& operator=(const FileLineSink&) = delete;

    void writeLine(std::string_view line) override;
    // Writes out what is buffered; false once any write has failed.
    bool flush() override;

    bool failed() const { return !error_.empty(); }
    // Why the last write failed, as "No space left on device".
    const std::string& error() const { return error_; }

  private:
    int fd_;
    std::string buffer_;
    std::string error_;
};

}  // namespace pomelo::platform
