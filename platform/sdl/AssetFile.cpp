/*
 * Passes the reading and the limit to readTextFile and turns its error, if any, into an AssetFile
 * without text.
 */
#include "platform/sdl/AssetFile.h"

#include "platform/launch/TextFile.h"

namespace pomelo::platform::sdl {

AssetFile readAssetFile(const std::filesystem::path& path, std::size_t limit) {
    TextFile file = readTextFile(path.string(), limit);
    if (file.error) return {std::nullopt, *file.error};
    return {std::move(file.text), {}};
}

}  // namespace pomelo::platform::sdl
