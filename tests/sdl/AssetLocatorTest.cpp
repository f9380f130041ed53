#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/AssetLocator.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

class AssetLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("pomelo-assets-test-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "source" / "assets");
        fs::create_directories(root_ / "mine");
    }
    void TearDown() override { fs::remove_all(root_); }

    void install() { fs::create_directories(root_ / "prefix" / "share" / "pomelo" / "assets"); }
    AssetSearch search(std::optional<std::string> environment = std::nullopt) const {
        return {std::move(environment), root_ / "prefix" / "bin", root_ / "source" / "assets"};
    }

    fs::path root_;
};

TEST_F(AssetLocatorTest, TheEnvironmentComesFirstThenTheInstallThenTheSourceTree) {
    install();
    EXPECT_EQ(locateAssets(search((root_ / "mine").string())).dir, root_ / "mine");
    EXPECT_EQ(locateAssets(search()).dir, root_ / "prefix" / "share" / "pomelo" / "assets");
    // An empty variable is as good as none.
    EXPECT_EQ(locateAssets(search("")).dir, root_ / "prefix" / "share" / "pomelo" / "assets");
}

TEST_F(AssetLocatorTest, ABuildRunFromItsTreeFindsTheSourceAssets) {
    EXPECT_EQ(locateAssets(search()).dir, root_ / "source" / "assets");
}

TEST_F(AssetLocatorTest, AnEnvironmentNamingNoFolderIsAnErrorNotASilentFallback) {
    const LocatedAssets located = locateAssets(search((root_ / "missing").string()));
    EXPECT_FALSE(located.dir);
    EXPECT_NE(located.error.find("POMELO_ASSET_DIR"), std::string::npos) << located.error;
}

TEST_F(AssetLocatorTest, NothingFoundNamesWhereItLooked) {
    fs::remove_all(root_ / "source");
    const LocatedAssets located = locateAssets(search());
    EXPECT_FALSE(located.dir);
    EXPECT_NE(located.error.find((root_ / "source" / "assets").string()), std::string::npos)
        << located.error;
    EXPECT_NE(located.error.find("share/pomelo/assets"), std::string::npos) << located.error;
}

}  // namespace
}  // namespace pomelo::platform::sdl
