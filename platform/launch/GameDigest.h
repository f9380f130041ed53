#pragma once

// Digests of a game as a replay checks it: of the event log as it is written (how many lines,
// and a 64-bit FNV-1a hash of their bytes, each line with its newline), and of the picture the
// game shows. A replay carries both every second, so that playing it again tells at once where
// the game went another way, even before its log shows it (a cloud that moves by a point less).

#include <cstdint>
#include <string>

#include "platform/DrawList.h"
#include "platform/LineSink.h"

namespace pomelo::platform {

class Window;

struct LogDigest {
    static constexpr std::uint64_t kEmptyHash = 0xcbf29ce484222325ULL;
    std::int64_t lines = 0;
    std::uint64_t hash = kEmptyHash;
    friend bool operator==(const LogDigest&, const LogDigest&) = default;
};

// What a replay's digest line holds.
struct GameDigest {
    LogDigest log;
    std::uint64_t picture = 0;  // pictureDigest of the key window's picture
    friend bool operator==(const GameDigest&, const GameDigest&) = default;
};

// The images of `picture` and where they lie: what a game shows of its state on every front end
// alike (texts are left out: the About screen names the front end's own controls).
std::uint64_t pictureDigest(const DrawList& picture);

// A game's digest: of its log so far, and of the picture that `shown` (the key window; null
// when there is none) shows now.
GameDigest gameDigest(const LogDigest& log, const Window* shown);

// Digests every line on its way to `next` (not owned; null for a log that goes nowhere else).
class DigestingSink final : public LineSink {
  public:
    explicit DigestingSink(LineSink* next) : next_(next) {}

    void writeLine(std::string_view line) override;
    bool flush() override { return next_ == nullptr || next_->flush(); }

    const LogDigest& digest() const { return digest_; }
    // The first line written since mark(), empty when none was: where two logs that agreed at
    // the mark part, as near as a digest can tell.
    const std::string& firstLineSinceMark() const { return firstSinceMark_; }
    void mark() {
        firstSinceMark_.clear();
        marked_ = digest_.lines;
    }

  private:
    LineSink* next_;
    LogDigest digest_;
    std::int64_t marked_ = 0;
    std::string firstSinceMark_;
};

}  // namespace pomelo::platform
