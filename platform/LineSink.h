#pragma once

#include <string_view>

namespace pomelo::platform {

// Where finished lines of text go: a file, a pipe, a browser console, a test's string. Each call
// is one whole line, without its newline.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void writeLine(std::string_view line) = 0;
};

}  // namespace pomelo::platform
