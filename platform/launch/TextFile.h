#pragma once

// Reading a whole text file that someone named: a script, a recorded tilt, an image. Only
// regular files are read by name (ReadableFile.h), streams only when the reader opened one
// itself, and never more than a limit fitting their kind, so that a device such as /dev/zero or
// a FIFO left by mistake gets an answer, not a hang.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/launch/ReadableFile.h"

namespace pomelo::platform {

struct TextFile {
    std::string text;
    std::optional<std::string> error;  // why it could not be read, as "No such file or directory"
};

// "larger than 64 KB": why a file past `limit` bytes is not read.
std::string largerThanText(std::size_t limit);

// The regular file at `path`; "-" is a file named so.
TextFile readTextFile(const std::string& path, std::size_t limit);
// All that is left to read of `file`: a regular file, or a stream such as standard input. With
// `stopFd` (the quit signals' wake-up; not owned), reading gives up as soon as that descriptor is
// readable, with the error "Interrupted system call": a stream whose writer has not finished
// (another program, a terminal) is not waited for any longer.
TextFile readTextFile(const ReadableFile& file, std::size_t limit, int stopFd = -1);

}  // namespace pomelo::platform
