#pragma once

// Lines of our line-based text read from a stream as they arrive (a pipe from another program,
// a terminal, a file), for the headless mode's script. The lines are those of LineReader: the
// same comments, blanks, byte order mark and longest line. A line is handed out as soon as its
// newline arrives; a line that grows past kLongestLine is handed out as too long at once,
// without waiting for its end, so that a stream with no newline in it is never read forever.

#include <functional>
#include <optional>
#include <string>

#include "platform/launch/LineReader.h"

namespace pomelo::platform {

// Opens `path` for reading as a stream ("-" is standard input): a regular file or a pipe, not a
// folder or a device; a named pipe is opened blocking, waiting for its writer. Returns the file
// descriptor, or -1 with `error` set to why ("Is a directory").
int openLineStream(const std::string& path, std::string& error);

class LineStream {
  public:
    enum class Status { line, end, failed, waiting };
    // Whether next() waits for input that has not arrived yet: always (a non-blocking
    // descriptor is waited on too, see DescriptorWait.h), or never, for a loop that watches the
    // descriptor itself and has other things to do meanwhile.
    enum class Blocking { wait, never };

    // Reads `fd` (not owned, not closed). A read that a signal interrupts goes on, unless
    // `interrupted` says the signal asked to stop: then the stream ends there.
    explicit LineStream(int fd, Blocking blocking = Blocking::wait,
                        std::function<bool()> interrupted = {})
        : fd_(fd), blocking_(blocking), interrupted_(std::move(interrupted)) {}

    // The next line with words on it, or one that is too long (line); the end of the stream
    // (end); a read error (failed, with error() set); or, with Blocking::never, no whole line
    // yet and nothing more to read for now (waiting). The line's words point into the stream's
    // buffer and stay valid until the next call.
    Status next(TextLine& line);
    // Whether the next line has arrived whole already, so that next() will not wait for it.
    bool hasWholeLine() const { return buffer_.find('\n', start_) != std::string::npos; }
    // Why reading failed, as "Is a directory".
    const std::string& error() const { return error_; }

  private:
    // Reads what there is into the buffer: nothing when it read (or reached the end), else why
    // it stopped (failed, waiting).
    std::optional<Status> readMore();
    // How many of the `length` bytes read so far of the next line are a byte order mark: those
    // at the stream's very start, which are no part of its first line and do not count towards
    // the line's length.
    std::size_t markBefore(std::size_t length) const;

    int fd_;
    Blocking blocking_;
    std::function<bool()> interrupted_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::string current_;
    int number_ = 0;
    bool ended_ = false;
    std::string error_;
};

}  // namespace pomelo::platform
