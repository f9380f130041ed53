/*
 * Cuts line-based text into words and checks the numbers written in them. LineReader::next takes
 * lines off the front of rest_ and passes them to splitWords, which LineStream uses too. The words
 * are views, so the text must outlive the lines filled from it. readNumberWithin sorts a bad
 * number into a Problem, which numberProblemText turns into words.
 */
#include "platform/launch/LineReader.h"

#include <cmath>
#include <cstdlib>

#include "platform/NumberText.h"
#include "platform/ShownInput.h"

namespace pomelo::platform {

namespace {

bool isBlank(char c) {
    // With '\r' as a blank, a file with CRLF line ends leaves no stray character on its last word.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A decimal number too far from zero for a double either way: which way.
NumberCheck::Problem outOfRangeProblem(std::string_view word) {
    const std::string text(word);
    const double value = std::strtod(text.c_str(), nullptr);
    // strtod gives an infinity for "1e400", so tooLarge, and a value at or next to zero for
    // "1e-400", so tooSmall.
    return std::fabs(value) < 1 ? NumberCheck::Problem::tooSmall : NumberCheck::Problem::tooLarge;
}

}  // namespace

std::string tooLongText() {
    return "longer than " + std::to_string(kLongestLine) + " bytes";
}

void splitWords(std::string_view text, TextLine& line) {
    // Without a '#', find gives npos and substr keeps the whole line.
    text = text.substr(0, text.find('#'));
    line.words.clear();
    line.tooLong = false;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        std::size_t wordEnd = at;
        while (wordEnd < text.size() && !isBlank(text[wordEnd])) ++wordEnd;
        // Blanks at the end of a line leave wordEnd equal to at, and no empty word is added.
        if (wordEnd > at) line.words.push_back(text.substr(at, wordEnd - at));
        at = wordEnd;
    }
}

LineReader::LineReader(std::string_view text) : rest_(withoutByteOrderMark(text)) {}

bool LineReader::next(TextLine& line) {
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        const std::string_view text = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        // Counted before blank lines are skipped, so numbers in messages match the file.
        line.number = ++number_;
        // Comment bytes count too: a line of 4096 bytes passes, one of 4097 does not. The line is
        // already off rest_, so the next call goes on after it.
        if (text.size() > kLongestLine) {
            line.words.clear();
            line.tooLong = true;
            return true;
        }
        splitWords(text, line);
        if (!line.words.empty()) return true;
    }
    return false;
}

NumberCheck readNumberWithin(std::string_view word, double low, double high) {
    double value = 0;
    switch (readNumber(word, value)) {
        case NumberReading::ok:
            break;
        case NumberReading::outOfRange:
            return {false, 0, outOfRangeProblem(word)};
        case NumberReading::notANumber:
            return {false, 0, NumberCheck::Problem::notANumber};
    }
    // Both ends belong to the range.
    if (value < low || value > high) return {false, value, NumberCheck::Problem::outsideRange};
    return {true, value, NumberCheck::Problem::none};
}

std::string numberProblemText(std::string_view word, const NumberCheck& check,
                              std::string_view what, std::string_view range) {
    const std::string shown = shownInput(word);
    switch (check.problem) {
        case NumberCheck::Problem::tooSmall:
            return shown + " is too close to zero to be read: write 0";
        case NumberCheck::Problem::tooLarge:
            if (range.empty()) return shown + " is too large to be read";
            return shown + " is too large to be read: " + std::string(what) + " " +
                   std::string(range) + " is wanted";
        case NumberCheck::Problem::none:
        case NumberCheck::Problem::notANumber:
        case NumberCheck::Problem::outsideRange:
            break;
    }
    if (range.empty()) return shown + " is not " + std::string(what);
    return shown + " is not " + std::string(what) + " " + std::string(range);
}

}  // namespace pomelo::platform
