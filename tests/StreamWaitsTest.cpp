// The log's writes and the script's reads, where they wait on another program: the log goes out
// in pieces that a pipe takes whole, and both give up waiting once their stop descriptor (the
// quit signals' wake-up) is readable.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/launch/FileLineSink.h"
#include "platform/launch/ReadableFile.h"
#include "platform/launch/TextFile.h"

namespace pomelo::platform {
namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe() {
        for (const int fd : fds) ::close(fd);
    }
    int fds[2] = {-1, -1};
};

// Lines of every length from empty to a few hundred bytes, as the game's log has.
std::vector<std::string> logLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(
            std::string(static_cast<std::size_t>((i * 37) % 300), static_cast<char>('a' + i % 26)));
    }
    return lines;
}

TEST(FileLineSink, WritesAtLineEndsInPiecesAPipeTakesWhole) {
    // A packet socket keeps each write apart: every read is one write.
    int socket[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, socket), 0);
    std::vector<std::string> lines = logLines(1500);
    // One line longer than any piece: it goes by itself, in pieces.
    lines.insert(lines.begin() + 700, std::string(3 * PIPE_BUF, '#'));
    std::string expected;
    for (const std::string& line : lines) expected += line + '\n';

    std::vector<std::string> writes;
    std::thread reader([&] {
        std::vector<char> buffer(1 << 17);
        while (true) {
            const ssize_t n = ::read(socket[0], buffer.data(), buffer.size());
            if (n <= 0) break;
            writes.emplace_back(buffer.data(), static_cast<std::size_t>(n));
        }
    });
    {
        FileLineSink sink(socket[1]);
        for (const std::string& line : lines) sink.writeLine(line);
        EXPECT_TRUE(sink.flush());
    }
    ::shutdown(socket[1], SHUT_WR);
    reader.join();
    ::close(socket[0]);
    ::close(socket[1]);

    std::string received;
    std::size_t longLinePieces = 0;
    for (const std::string& write : writes) {
        ASSERT_LE(write.size(), std::size_t{PIPE_BUF});
        const bool ofTheLongLine = write.find('#') != std::string::npos;
        longLinePieces += ofTheLongLine ? 1 : 0;
        // Only the long line's own pieces may end inside a line.
        if (ofTheLongLine) {
            EXPECT_EQ(write.find_first_not_of('#'), std::string::npos);
        } else {
            EXPECT_EQ(write.back(), '\n') << "a piece ends inside a line";
        }
        received += write;
    }
    EXPECT_EQ(received, expected);
    EXPECT_EQ(longLinePieces, 3u);
    EXPECT_GT(writes.size(), 20u);
}

TEST(FileLineSink, OnceStoppedItWritesWhatAFullPipeTakesAndDropsTheRestAtALineEnd) {
    Pipe log;
    Pipe stop;
    ASSERT_EQ(::fcntl(log.fds[0], F_SETFL, O_NONBLOCK), 0);
    FileLineSink sink(log.fds[1], stop.fds[0]);
    const std::vector<std::string> lines = logLines(2000);  // far more than the pipe holds
    std::string expected;
    for (const std::string& line : lines) expected += line + '\n';
    ASSERT_EQ(::write(stop.fds[1], "q", 1), 1);
    // Nobody reads the log: without the stop, this would wait for ever.
    for (const std::string& line : lines) sink.writeLine(line);
    EXPECT_TRUE(sink.flush()) << sink.error();
    EXPECT_FALSE(sink.failed());
    EXPECT_TRUE(sink.dropped());

    std::string received;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(log.fds[0], buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(n));
    ASSERT_FALSE(received.empty()) << "what the pipe could take was not written";
    EXPECT_LT(received.size(), expected.size());
    EXPECT_EQ(received.back(), '\n');
    EXPECT_EQ(expected.compare(0, received.size(), received), 0);

    // With room again, a later line goes out whole.
    sink.writeLine("after");
    EXPECT_TRUE(sink.flush());
    n = ::read(log.fds[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), "after\n");
}

TEST(TextFile, AStopEndsTheReadingOfAStreamWhoseWriterHasNotFinished) {
    // A named pipe with a writer that has written a line and goes on some day.
    const std::string fifo = ::testing::TempDir() + "/unfinished-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0) << std::strerror(errno);
    ASSERT_EQ(::write(writer, "wait 1\n", 7), 7);
    const ReadableFile script = ReadableFile::open(fifo, AlsoReadable::namedPipe);
    ASSERT_TRUE(script.isOpen()) << script.error();
    Pipe stop;
    ASSERT_EQ(::write(stop.fds[1], "q", 1), 1);

    const TextFile read = readTextFile(script, 1024, stop.fds[0]);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(*read.error, std::strerror(EINTR));
    ::close(writer);
    ::unlink(fifo.c_str());
}

}  // namespace
}  // namespace pomelo::platform
