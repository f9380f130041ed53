/*
 * Checks which pairs of bus address and runtime directory count as findable, using real directory
 * entries instead of stubs. The fixture gives the test a fresh temporary directory and removes it
 * afterwards. The test puts a bound socket named bus, a plain file of that name and nothing at all
 * into three subdirectories, then runs a table over them.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/sdl/SessionBus.h"

namespace pomelo::platform::sdl {
namespace {

namespace fs = std::filesystem;

class SessionBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it picked over the X's, so this must be a writable array, read
        // only after the call.
        char pattern[] = "/tmp/pomelo-session-bus-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (listening_ >= 0) ::close(listening_);
        fs::remove_all(dir_);
    }
    // Binding is what creates the entry on disk. The socket is never put into the listening state,
    // so a connection would be refused: a true result has to come from the entry alone.
    void listenAt(const fs::path& path) {
        listening_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listening_, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                  0);
    }

    fs::path dir_;
    int listening_ = -1;
};

TEST_F(SessionBusTest, AnAddressOrTheUsersBusSocketIsFindableAndNothingElse) {
    fs::create_directory(dir_ / "socket");
    listenAt(dir_ / "socket" / "bus");
    fs::create_directory(dir_ / "file");
    std::ofstream(dir_ / "file" / "bus") << "not a socket";
    fs::create_directory(dir_ / "empty");
    const std::string withSocket = (dir_ / "socket").string();
    const std::string withFile = (dir_ / "file").string();
    const std::string empty = (dir_ / "empty").string();
    // Names the directory that does hold the socket, so only its being relative can make the
    // answer false.
    const std::string relative = fs::relative(dir_ / "socket", fs::current_path()).string();

    struct Case {
        const char* address;
        const char* runtimeDir;
        bool findable;
        const char* what;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", nullptr, true, "the session's address"},
        {"autolaunch:", empty.c_str(), true, "an address asking for a launch: the player's choice"},
        {nullptr, withSocket.c_str(), true, "the user's bus socket"},
        {"", withSocket.c_str(), true, "an empty address and the socket"},
        {nullptr, nullptr, false, "neither"},
        {"", empty.c_str(), false, "an empty address and no socket"},
        {nullptr, withFile.c_str(), false, "a file where the socket would be"},
        {nullptr, relative.c_str(), false, "a relative runtime directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sessionBusFindable(c.address, c.runtimeDir), c.findable) << c.what;
}

}  // namespace
}  // namespace pomelo::platform::sdl
