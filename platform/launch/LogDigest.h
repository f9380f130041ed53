#pragma once

// A digest of an event log as it is written: how many lines, and a 64-bit FNV-1a hash of their
// bytes, each line with its newline. A replay carries digests of the log so far, so that playing
// it again can tell at once where the game went another way.

#include <cstdint>
#include <string>

#include "platform/LineSink.h"

namespace pomelo::platform {

struct LogDigest {
    static constexpr std::uint64_t kEmptyHash = 0xcbf29ce484222325ULL;
    std::int64_t lines = 0;
    std::uint64_t hash = kEmptyHash;
    friend bool operator==(const LogDigest&, const LogDigest&) = default;
};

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
