#include "platform/launch/LineReader.h"

#include "platform/NumberText.h"

namespace pomelo::platform {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool LineReader::next(TextLine& line) {
    while (!rest_.empty()) {
        const std::size_t end = rest_.find('\n');
        std::string_view text = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        ++number_;
        text = text.substr(0, text.find('#'));
        line.number = number_;
        line.words.clear();
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && isBlank(text[at])) ++at;
            std::size_t wordEnd = at;
            while (wordEnd < text.size() && !isBlank(text[wordEnd])) ++wordEnd;
            if (wordEnd > at) line.words.push_back(text.substr(at, wordEnd - at));
            at = wordEnd;
        }
        if (!line.words.empty()) return true;
    }
    return false;
}

NumberCheck readNumberWithin(std::string_view word, double low, double high) {
    double value = 0;
    if (readNumber(word, value) != NumberReading::ok || value < low || value > high) return {};
    return {true, value};
}

}  // namespace pomelo::platform
