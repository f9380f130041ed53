#pragma once

// Reading a whole text file that the player named: a script, a recorded tilt. Only regular files
// and streams (standard input, a pipe) are read, and never more than a limit fitting their
// kind, so that a device such as /dev/zero or a FIFO left by mistake gets an answer, not a hang.

#include <cstddef>
#include <optional>
#include <string>

namespace pomelo::platform {

struct TextFile {
    std::string text;
    std::optional<std::string> error;  // why it could not be read, as "No such file or directory"
};

// `path` "-" is standard input. A named file that is not a regular file is refused.
TextFile readTextFile(const std::string& path, std::size_t limit);

}  // namespace pomelo::platform
