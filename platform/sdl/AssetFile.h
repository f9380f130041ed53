#pragma once

// Reading one of the game's asset files (an SVG image) whole, safely: only a regular file is
// read, and never more than a limit far above any real asset, so that a named pipe, a device or
// a symbolic link to one left where an image should be gets a one-line answer, not a window
// that hangs before its first frame or runs out of memory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace pomelo::platform::sdl {

// The game's largest image is a few kilobytes.
inline constexpr std::size_t kLargestAsset = 1u << 20;

struct AssetFile {
    std::optional<std::string> text;
    std::string error;  // when text is empty: "not a regular file", "larger than 1024 KB"
};

AssetFile readAssetFile(const std::filesystem::path& path, std::size_t limit = kLargestAsset);

}  // namespace pomelo::platform::sdl
