#pragma once

#include <string_view>

namespace pomelo::platform {

// Where finished lines of text go: a file, a pipe, a browser console, a test's string. Each call
// is one whole line, without its newline.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void writeLine(std::string_view line) = 0;
    // Hands on what is buffered; false once the lines can no longer be written. A sink that
    // buffers nothing has nothing to do.
    virtual bool flush() { return true; }
};

}  // namespace pomelo::platform
