#include "platform/sdl/AssetFile.h"

#include "platform/launch/TextFile.h"

namespace pomelo::platform::sdl {

AssetFile readAssetFile(const std::filesystem::path& path, std::size_t limit) {
    // Never "-": a file named so in the asset folder is still a file.
    const std::string name = path.string() == "-" ? "./-" : path.string();
    TextFile file = readTextFile(name, limit);
    if (file.error) return {std::nullopt, *file.error};
    return {std::move(file.text), {}};
}

}  // namespace pomelo::platform::sdl
