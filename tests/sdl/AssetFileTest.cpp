/*
 * Fills a temporary folder with one readable file and several entries that must be refused, then
 * reads them all through readAssetFile with a limit of 1024 bytes. A result carries either the
 * text or an error message, and the messages are compared word for word, so rewording one means
 * changing the table too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/sdl/AssetFile.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

TEST(AssetFile, ReadsOnlyRegularFilesWithinTheLimit) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path dir = fs::path(::testing::TempDir()) / ("assets-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "logo.svg") << "<svg/>";
    std::ofstream(dir / "huge.svg") << std::string(2000, ' ');
    ASSERT_EQ(::mkfifo((dir / "fifo.svg").c_str(), 0600), 0);
    // An endless device behind an ordinary name: reading it to the end would never finish.
    fs::create_symlink("/dev/zero", dir / "zero.svg");
    fs::create_directory(dir / "folder.svg");

    struct Case {
        const char* name;
        const char* error;  // null: read
    };
    const Case cases[] = {
        {"logo.svg", nullptr},
        // A named pipe would block the window before its first frame.
        {"fifo.svg", "not a regular file"},
        {"zero.svg", "not a regular file"},
        {"folder.svg", "Is a directory"},
        {"huge.svg", "larger than 1 KB"},
        {"missing.svg", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const AssetFile file = readAssetFile(dir / c.name, 1024);
        if (c.error) {
            EXPECT_FALSE(file.text) << c.name;
            EXPECT_EQ(file.error, c.error) << c.name;
        } else {
            ASSERT_TRUE(file.text) << c.name << ": " << file.error;
            EXPECT_EQ(*file.text, "<svg/>");
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pomelo::platform::sdl
