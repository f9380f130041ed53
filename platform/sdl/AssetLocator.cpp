/*
 * Splits the search in two: assetSearchForThisProcess() gathers the candidates and locateAssets()
 * tries them, so that the choice depends only on the AssetSearch given and on the file system.
 */
#include "platform/sdl/AssetLocator.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/ShownInput.h"

namespace pomelo::platform::sdl {

namespace fs = std::filesystem;

namespace {
bool isDirectory(const fs::path& path) {
    // The error code keeps is_directory from throwing: a path that cannot be examined counts as no
    // folder.
    std::error_code ignored;
    return !path.empty() && fs::is_directory(path, ignored);
}
}  // namespace

LocatedAssets locateAssets(const AssetSearch& search) {
    // A variable set to nothing counts as unset.
    if (search.environment && !search.environment->empty()) {
        if (isDirectory(*search.environment)) return {fs::path(*search.environment), {}};
        return {std::nullopt,
                "POMELO_ASSET_DIR=" + shownInput(*search.environment, kShownPathLength) +
                    " is not a folder"};
    }
    if (!search.executableDir.empty()) {
        const fs::path installed = search.executableDir / ".." / "share" / "pomelo" / "assets";
        // The path is tidied by its text alone: /opt/bin/../share/pomelo/assets becomes
        // /opt/share/pomelo/assets.
        if (isDirectory(installed)) return {installed.lexically_normal(), {}};
    }
    if (isDirectory(search.sourceDir)) return {search.sourceDir, {}};
    return {std::nullopt, "cannot find the game's assets: looked in " +
                              (search.executableDir / ".." / "share" / "pomelo" / "assets")
                                  .lexically_normal()
                                  .string() +
                              " and " + search.sourceDir.string() + " (set POMELO_ASSET_DIR)"};
}

AssetSearch assetSearchForThisProcess() {
    AssetSearch search;
    if (const char* value = std::getenv("POMELO_ASSET_DIR")) search.environment = value;
    // SDL allocates this string, so it is copied before it is freed; on null executableDir stays
    // empty and the installed place is skipped.
    if (char* base = SDL_GetBasePath()) {
        search.executableDir = base;
        SDL_free(base);
    }
    search.sourceDir = POMELO_SOURCE_ASSET_DIR;
    return search;
}

}  // namespace pomelo::platform::sdl
