#pragma once

// Finds the game's assets/ folder (the SVG art), looking in order:
// 1. $POMELO_ASSET_DIR, when set (an error if it names no folder: the player asked for it);
// 2. ../share/pomelo/assets beside the executable, where an install puts them;
// 3. the source tree's assets/, compiled in, for a build run from its tree.

#include <filesystem>
#include <optional>
#include <string>

namespace pomelo::platform::sdl {

struct AssetSearch {
    std::optional<std::string> environment;  // the value of $POMELO_ASSET_DIR
    std::filesystem::path executableDir;
    std::filesystem::path sourceDir;
};

struct LocatedAssets {
    std::optional<std::filesystem::path> dir;
    std::string error;  // one line, when dir is empty
};

LocatedAssets locateAssets(const AssetSearch& search);
// The search for this process: its environment, its executable and the source tree.
AssetSearch assetSearchForThisProcess();

}  // namespace pomelo::platform::sdl
