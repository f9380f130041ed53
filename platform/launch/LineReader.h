#pragma once

// The one reader of our line-based text: scripts, recorded tilt files. Lines are numbered from
// 1; '#' starts a comment that runs to the end of the line; words are separated by blanks
// (spaces, tabs, a carriage return); a line with no words is skipped.

#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace pomelo::platform {

struct TextLine {
    int number = 0;
    std::vector<std::string_view> words;  // views into the reader's text
};

class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // The next line with words on it; false once the text is used up.
    bool next(TextLine& line);

  private:
    std::string_view rest_;
    int number_ = 0;
};

// A finite decimal number within [low, high], or the reason it is not one, for messages such as
// "'abc' is not a number of seconds from 0 to 1000000".
struct NumberCheck {
    bool ok = false;
    double value = 0;
};
NumberCheck readNumberWithin(std::string_view word, double low, double high);

}  // namespace pomelo::platform
