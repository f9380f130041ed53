#pragma once

// Log lines to a file descriptor (standard output), buffered, with write errors reported rather
// than lost: a full disk, a closed pipe or a closed descriptor makes failed() true, and the
// front end stops with a message instead of playing on with nobody reading.
//
// Whole lines, whenever the writer is stopped: each write ends at a line end and is no larger
// than a pipe takes at once (PIPE_BUF), so that a pipe holds either all of it or none, even
// when a signal ends the process in the middle of a write. A line longer than that (the game
// writes none) goes out in several writes.
//
// With a stop descriptor (the quit signals' wake-up, which stays readable once a signal has
// landed), a write never waits for a reader once that descriptor is readable: what the output
// takes at once is written, the rest is dropped, at a line end.

#include <string>

#include "platform/LineSink.h"

namespace pomelo::platform {

class FileLineSink final : public LineSink {
  public:
    // Writes to `fd`; `stopFd` (not owned, -1 for none) stops the waits for room.
    explicit FileLineSink(int fd, int stopFd = -1) : fd_(fd), stopFd_(stopFd) {}
    ~FileLineSink() override { flush(); }
    FileLineSink(const FileLineSink&) = delete;
    FileLineSink& operator=(const FileLineSink&) = delete;

    void writeLine(std::string_view line) override;
    // Writes out what is buffered; false once any write has failed. Lines dropped after a stop
    // are no failure.
    bool flush() override;

    bool failed() const { return !error_.empty(); }
    // Why the last write failed, as "No space left on device".
    const std::string& error() const { return error_; }
    // Whether lines were dropped because the stop descriptor was readable and the output full.
    bool dropped() const { return dropped_; }

  private:
    // How much of the buffer from `from` the next write takes: whole lines up to PIPE_BUF.
    std::size_t nextPiece(std::size_t from) const;
    // Whether the output takes a piece now; false when it is full and the writer was stopped.
    bool waitForRoom();

    int fd_;
    int stopFd_;
    std::string buffer_;
    std::string error_;
    bool dropped_ = false;
};

}  // namespace pomelo::platform
