/*
 * Turns log lines into one record per finished game. writeLine finds the event by a text search
 * and updates the state of the current game: a start line resets it, a banana catch sets the
 * score, and an end line stores the record. State lines in between keep a snapshot of the
 * unfinished game. An end line is measured from the latest start, so lines must arrive in log
 * order.
 */
#pragma once

// Reads the games out of the event log as it is written: each game's score, its ticks and how
// long it ran on the game's clock, for the bot's benchmarks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LineSink.h"
#include "platform/Time.h"

namespace pomelo::bench {

class GameTally final : public platform::LineSink {
  public:
    struct Game {
        std::int64_t score = 0;
        std::int64_t ticks = 0;
        platform::Nanoseconds length = 0;
    };

    void writeLine(std::string_view line) override {
        ++lines_;
        const std::string_view event = text(line, "event");
        if (event == "start") {
            startedAt_ = time(line);
            score_ = 0;
            playing_ = true;
        } else if (event == "catch" && text(line, "object") == "banana") {
            // Assigned, not added: the line's score is taken as the running total. A game without
            // a banana catch keeps the 0 set at its start.
            score_ = number(line, "score");
        } else if (event == "end") {
            games_.push_back({score_, number(line, "tick"), time(line) - startedAt_});
            playing_ = false;
        } else if (event == "state" && playing_) {
            runningTicks_ = number(line, "tick");
            runningLength_ = time(line) - startedAt_;
        }
    }

    const std::vector<Game>& games() const { return games_; }
    std::int64_t lines() const { return lines_; }
    // Of the game still running at the last state line, if any.
    bool playing() const { return playing_; }
    // Zero once the game has ended, so a caller can add this to the finished games without
    // counting one twice.
    std::int64_t runningTicks() const { return playing_ ? runningTicks_ : 0; }
    platform::Nanoseconds runningLength() const { return playing_ ? runningLength_ : 0; }

  private:
    // Returns a view into `line`, empty if the key is absent. The needle includes the quotes and
    // colon, so "tick" cannot match "ticks". The value stops at the first comma or closing brace,
    // so it must contain neither.
    static std::string_view raw(std::string_view line, std::string_view key) {
        const std::string needle = "\"" + std::string(key) + "\":";
        const auto at = line.find(needle);
        if (at == std::string_view::npos) return {};
        const auto from = at + needle.size();
        const auto end = line.find_first_of(",}", from);
        return line.substr(from, end - from);
    }
    static std::string_view text(std::string_view line, std::string_view key) {
        std::string_view value = raw(line, key);
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    // The key must be present with a number: std::stoll throws on empty text.
    static std::int64_t number(std::string_view line, std::string_view key) {
        return std::stoll(std::string(raw(line, key)));
    }
    // The log's times are exact decimals of the nanosecond clock.
    static platform::Nanoseconds time(std::string_view line) {
        const std::string value(raw(line, "time"));
        const auto dot = value.find('.');
        // Whole seconds and fraction are parsed as integers, which avoids floating-point rounding.
        // For 12.34 the fraction "34" is padded to "340000000", giving 12340000000 ns. The
        // fraction may have at most nine digits.
        platform::Nanoseconds ns =
            std::stoll(value.substr(0, dot)) * platform::kNanosecondsPerSecond;
        if (dot != std::string::npos) {
            std::string fraction = value.substr(dot + 1);
            fraction.append(9 - fraction.size(), '0');
            ns += std::stoll(fraction);
        }
        return ns;
    }

    std::vector<Game> games_;
    std::int64_t lines_ = 0;
    std::int64_t score_ = 0;
    platform::Nanoseconds startedAt_ = 0;
    bool playing_ = false;
    std::int64_t runningTicks_ = 0;
    platform::Nanoseconds runningLength_ = 0;
};

}  // namespace pomelo::bench
