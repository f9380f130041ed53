/*
 * Builds a throwaway folder tree for each case, asks locateAssets for the asset folder, and
 * compares the answer with the table. The environment value, the binary's folder and the source
 * folder are passed in as arguments, so the process's real environment and install play no part.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/sdl/AssetLocator.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

// Which folder is found, given what exists: $POMELO_ASSET_DIR first, then the install beside
// the binary, then the source tree; an environment that names no folder is an error.
TEST(AssetLocator, LooksInTheEnvironmentThenTheInstallThenTheSourceTree) {
    // The states of the variable: not set, set to an empty value, naming a folder that exists, and
    // naming one that does not.
    enum class Env { unset, empty, mine, missing };
    struct Case {
        const char* name;
        Env env;
        bool installed;
        bool sourceTree;
        const char* found;  // relative to the root; null when nothing is found
        // Pieces of text the error message must contain. The rest of the wording is left free.
        std::vector<const char*> errorNames;
    };
    const Case cases[] = {
        {"environment first", Env::mine, true, true, "mine", {}},
        {"then the install", Env::unset, true, true, "prefix/share/pomelo/assets", {}},
        {"an empty variable is none", Env::empty, true, true, "prefix/share/pomelo/assets", {}},
        {"a build run from its tree", Env::unset, false, true, "source/assets", {}},
        {"a variable naming no folder", Env::missing, true, true, nullptr, {"POMELO_ASSET_DIR"}},
        {"nothing anywhere",
         Env::unset,
         false,
         false,
         nullptr,
         {"source/assets", "share/pomelo/assets"}},
    };
    for (const Case& c : cases) {
        const fs::path root = fs::temp_directory_path() / "pomelo-assets-test";
        // Clears what an interrupted run may have left behind; a leftover install or source folder
        // would change which one is found.
        fs::remove_all(root);
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "mine");
        if (c.sourceTree) fs::create_directories(root / "source" / "assets");
        if (c.installed) fs::create_directories(root / "prefix" / "share" / "pomelo" / "assets");
        std::optional<std::string> env;
        if (c.env == Env::empty) env = "";
        if (c.env == Env::mine) env = (root / "mine").string();
        // This folder is deliberately not created. The install and the source tree both exist in
        // that case, so finding nothing proves that a wrong variable is reported and not passed
        // over.
        if (c.env == Env::missing) env = (root / "missing").string();

        // The install is found from the binary's folder: from prefix/bin the expected result is
        // prefix/share/pomelo/assets, one level up and down again.
        const LocatedAssets located =
            locateAssets({env, root / "prefix" / "bin", root / "source" / "assets"});
        if (c.found) {
            EXPECT_EQ(located.dir, root / c.found) << c.name;
        } else {
            EXPECT_FALSE(located.dir) << c.name;
        }
        for (const char* named : c.errorNames) {
            EXPECT_NE(located.error.find(named), std::string::npos)
                << c.name << ": " << located.error;
        }
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace pomelo::platform::sdl
