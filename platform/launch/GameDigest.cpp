/*
 * Folds log lines and the picture's images into running 64-bit hashes; each helper takes the hash
 * so far and returns the next, so the order of the pieces counts.
 */
#include "platform/launch/GameDigest.h"

#include <cstring>

#include "platform/Window.h"

namespace pomelo::platform {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t hashed(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        // Without the cast, a byte above 0x7f would sign-extend where char is signed, and
        // platforms would disagree.
        hash ^= static_cast<unsigned char>(c);
        hash *= kFnvPrime;
    }
    return hash;
}

// Hashes the bit pattern, so 0.0 and -0.0 differ.
std::uint64_t hashedFloat(std::uint64_t hash, float value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return hashed(hash, std::string_view(bytes, sizeof bytes));
}

}  // namespace

std::uint64_t pictureDigest(const DrawList& picture) {
    std::uint64_t hash = LogDigest::kEmptyHash;
    for (const DrawCommand& command : picture) {
        if (command.kind != DrawCommand::Kind::image) continue;
        hash = hashed(hash, command.name);
        for (const float value : {command.rect.origin.x, command.rect.origin.y,
                                  command.rect.size.width, command.rect.size.height}) {
            hash = hashedFloat(hash, value);
        }
    }
    return hash;
}

GameDigest gameDigest(const LogDigest& log, const Window* shown) {
    DrawList picture;
    // With no window the list stays empty and its digest is kEmptyHash.
    if (shown) shown->buildDrawList(picture);
    return {log, pictureDigest(picture)};
}

void DigestingSink::writeLine(std::string_view line) {
    digest_.hash = hashed(hashed(digest_.hash, line), "\n");
    // Compares the count before raising it: after mark() at 5 lines, the sixth line finds 5 == 5
    // and is kept, later ones are not.
    if (digest_.lines++ == marked_) firstSinceMark_ = line;
    if (next_) next_->writeLine(line);
}

}  // namespace pomelo::platform
