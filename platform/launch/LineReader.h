#pragma once

// The one reader of our line-based text: scripts, recorded tilt files. Lines are numbered from
// 1; '#' starts a comment that runs to the end of the line; words are separated by blanks
// (spaces, tabs, a carriage return); a line with no words is skipped. A UTF-8 byte order mark
// at the very start is no part of the first line. A line longer than kLongestLine is an error
// of its own, so that a file with no newline in it (a device, a binary) is never read as one
// endless line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace pomelo::platform {

inline constexpr std::size_t kLongestLine = 4096;

struct TextLine {
    int number = 0;
    std::vector<std::string_view> words;  // views into the reader's text
    bool tooLong = false;                 // longer than kLongestLine; words is then empty
};

// "longer than 4096 bytes", for the message about a line with tooLong set.
std::string tooLongText();

// Fills `line.words` from one line's text (without its newline), leaving out a comment.
void splitWords(std::string_view text, TextLine& line);

class LineReader {
  public:
    explicit LineReader(std::string_view text);

    // The next line with words on it, or one that is too long; false once the text is used up.
    bool next(TextLine& line);

  private:
    std::string_view rest_;
    int number_ = 0;
};

// A finite decimal number within [low, high], or why it is not one.
struct NumberCheck {
    enum class Problem { none, notANumber, tooLarge, tooSmall, outsideRange };
    bool ok = false;
    double value = 0;
    Problem problem = Problem::notANumber;
};
NumberCheck readNumberWithin(std::string_view word, double low, double high);

// What is wrong with `word`, for a message: "'abc' is not a number of seconds from 0 to
// 1000000"; "'1e-400' is too close to zero to be read: write 0". `what` is "a number of
// seconds", `range` "from 0 to 1000000".
std::string numberProblemText(std::string_view word, const NumberCheck& check,
                              std::string_view what, std::string_view range);

}  // namespace pomelo::platform
