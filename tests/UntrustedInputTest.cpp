// What reaches the game from outside (a script, a recorded tilt, a stream, a flag, a file
// name) gets a clear answer however hostile it is.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ShownInput.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/FileLineSink.h"
#include "platform/launch/Launch.h"
#include "platform/launch/LineStream.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/Script.h"
#include "platform/launch/TextFile.h"

namespace pomelo::platform {
namespace {

TEST(ShownInput, EscapesWhatATerminalWouldActOnAndCutsLongInput) {
    struct Case {
        // A std::string rather than a C string, so that a NUL inside the input survives. The case
        // that has one passes its length, 8, for the same reason.
        std::string input;
        const char* shown;
    };
    // The byte cases cover a lone lead byte, a three-byte sequence cut short and an overlong form,
    // none of which is valid UTF-8. The literal with \x9b is split because the 2 after it would
    // otherwise be read as another hex digit. The last two rows sit on either side of the limit:
    // 40 characters are shown whole, while 41 lose one and gain dots outside the closing quote.
    const Case cases[] = {
        {"jump", "'jump'"},
        {"a\nb\tc\r", "'a\\nb\\tc\\r'"},
        {std::string("nul\0here", 8), "'nul\\0here'"},
        {"\x1b]0;owned\x07\x1b[2J", "'\\x1b]0;owned\\x07\\x1b[2J'"},
        {"back\\slash", "'back\\\\slash'"},
        {"del\x7f", "'del\\x7f'"},
        // UTF-8 stays readable; what is not UTF-8 is shown byte by byte.
        {"poméló", "'poméló'"},
        {"\xff\xfe", "'\\xff\\xfe'"},
        {"\xc3", "'\\xc3'"},
        {"\xe2\x82", "'\\xe2\\x82'"},
        {"\xc0\xaf", "'\\xc0\\xaf'"},
        // C1 controls and text turned backwards are escaped as code points.
        {"\xc2\x9b"
         "2J",
         "'\\u{9b}2J'"},
        {"abc\xe2\x80\xae"
         "txt",
         "'abc\\u{202e}txt'"},
        {std::string(41, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'..."},
        {std::string(40, 'x'), "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownInput(c.input), c.shown) << c.input;
    // The cut counts what is shown, escapes included: a megabyte of input, or of bytes that each
    // show as four, gives a few dozen bytes.
    EXPECT_LE(shownInput(std::string(1 << 20, '\x1b')).size(), kShownInputLength + 5);
    // The 5 allows for the two quotes and the three dots, which the limit does not count.
    EXPECT_LE(shownInput(std::string(100, '\xff')).size(), kShownInputLength + 5);
    // Ten escapes of four characters fill the 40 exactly, so ten bytes are shown whole and the
    // eleventh brings the dots.
    std::string tenEscapes;
    for (int i = 0; i < 10; ++i) tenEscapes += "\\xff";
    EXPECT_EQ(shownInput(std::string(11, '\xff')), "'" + tenEscapes + "'...");
    EXPECT_EQ(shownInput(std::string(10, '\xff')), "'" + tenEscapes + "'");
    // This variant escapes in the same way but adds no quotes, so the result can stand inside a
    // longer message.
    EXPECT_EQ(escapedInput("dir/walk\n.tilt"), "dir/walk\\n.tilt");
}

TEST(Script, AcceptsAByteOrderMarkAndRefusesLinesPastTheLongest) {
    // If the three mark bytes stayed in the text they would become part of the first word, and
    // "press" would be an unknown command.
    const ParsedScript marked = parseScript("\xef\xbb\xbfpress secondClick\nwait 1\n");
    // The streamed part runs only when the check fails, which is exactly when there is an error to
    // dereference. The same holds for the similar checks below.
    ASSERT_FALSE(marked.error) << marked.error->describe();
    EXPECT_EQ(marked.commands.size(), 2u);

    // Without the padding this line is a valid command, so the refusal comes from its raw length,
    // blanks included.
    const ParsedScript tooLong = parseScript("wait 1\n" + std::string(5000, ' ') + "wait 1\n");
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->describe(), "line 2: longer than 4096 bytes");
    // 4090 blanks and the six characters of "wait 1" make 4096, the longest length still accepted.
    const ParsedScript longest = parseScript("wait 1\n" + std::string(4090, ' ') + "wait 1\n");
    EXPECT_FALSE(longest.error);
}

TEST(Script, RefusesTheWaitThatWouldTakeItPastTheEndOfTheClock) {
    // Each wait is within its own limit; 4000 of the longest add up to the clock's end.
    std::string script;
    for (int i = 0; i < 4000; ++i) script += "wait 1000000\n";
    // Landing exactly on the clock's end is allowed: 4000 waits of 1,000,000 seconds are
    // 4,000,000,000 seconds in all.
    EXPECT_FALSE(parseScript(script).error);
    script += "state\nwait 0\nwait 0.000000001\n";
    const ParsedScript parsed = parseScript(script);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 4003);
    EXPECT_NE(parsed.error->message.find("past the end of the game's clock"), std::string::npos);
}

TEST(Script, EchoesBadWordsEscapedAndShort) {
    const ParsedScript title = parseScript("\x1b]0;owned\x07\n");
    ASSERT_TRUE(title.error);
    EXPECT_EQ(title.error->describe(),
              "line 1: unknown command '\\x1b]0;owned\\x07' (expected press, tilt, wait or "
              "state)");
    // With "wait " in front the line has 4005 bytes, below the line limit, so it is the number
    // itself that gets refused and must be shortened in the message.
    const ParsedScript huge = parseScript("wait " + std::string(4000, '9') + "\n");
    ASSERT_TRUE(huge.error);
    EXPECT_LT(huge.error->describe().size(), 200u);
}

TEST(Script, RefusesInputsWhenABotPlays) {
    ScriptParser parser;
    parser.refuseInputs("the bot presses and tilts");
    const ParsedScript parsed = parseScript("wait 1\nstate\ntilt 0.5\n", parser);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->describe(),
              "line 3: tilt is not allowed here: the bot presses and tilts");
}

TEST(RecordedTiltFile, AcceptsAByteOrderMarkAndRefusesLinesPastTheLongest) {
    // The literal is split after the mark because the 0 that follows would be read as a further
    // digit of \xbf. The second argument names the text in errors, as in "walk.tilt:2:".
    const ParsedTiltFile marked = parseTiltFile(
        "\xef\xbb\xbf"
        "0 0.5\n",
        "walk.tilt");
    ASSERT_FALSE(marked.error) << marked.error->describe();
    EXPECT_EQ(marked.samples.size(), 1u);
    const ParsedTiltFile tooLong = parseTiltFile("0 0\n" + std::string(8000, '1'), "walk.tilt");
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->describe(), "walk.tilt:2: longer than 4096 bytes");
}

TEST(RecordedTiltFile, ReadsOnlyRegularFiles) {
    struct Case {
        const char* path;
        const char* why;
    };
    // /dev/zero opens and reads without trouble but never ends, so it has to be turned down by its
    // kind. For a directory the system's own wording is expected.
    const Case cases[] = {
        {"/dev/zero", "cannot read: not a regular file"},
        {"/", "cannot read: Is a directory"},
    };
    for (const Case& c : cases) {
        const ParsedTiltFile parsed = readTiltFile(c.path);
        ASSERT_TRUE(parsed.error) << c.path;
        EXPECT_EQ(parsed.error->message, c.why) << c.path;
    }
}

TEST(TextFile, ADashIsAFileNamedSoNotStandardInput) {
    // Only a script's reader takes "-" for standard input; an image or a recorded tilt called
    // "-" is read from its folder like any other.
    const std::string dir = ::testing::TempDir() + "/dash-" + std::to_string(::getpid());
    // The process id in the name keeps test runs going on at the same time apart. An existing
    // folder makes mkdir fail and stops the test here.
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::FILE* out = std::fopen((dir + "/-").c_str(), "w");
    std::fputs("1 0.5\n", out);
    std::fclose(out);
    // With a null buffer getcwd allocates the result itself, hence the free below.
    char* const before = ::getcwd(nullptr, 0);
    // The name must reach the reader as a bare "-", with no folder before it, so the test has to
    // move into the folder.
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    const TextFile file = readTextFile("-", 1024);
    // The working directory belongs to the whole process, so it is put back before any check on
    // the file.
    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
    EXPECT_FALSE(file.error) << *file.error;
    EXPECT_EQ(file.text, "1 0.5\n");
    ::unlink((dir + "/-").c_str());
    ::rmdir(dir.c_str());
}

// One end of a pipe that a thread writes `text` into, after `pause`, then closes.
class PipeWriter {
  public:
    // Writing happens on a thread because a pipe holds a limited amount: a long text would block
    // the caller before it got to read anything.
    explicit PipeWriter(std::string text,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
        // The reader may stop before the writer is done: the writer then sees an error.
        std::signal(SIGPIPE, SIG_IGN);
        // An EXPECT, since a fatal ASSERT returns from its function in a way that a constructor
        // does not allow.
        EXPECT_EQ(::pipe(fds_), 0);
        writer_ = std::thread([this, text = std::move(text), pause] {
            std::this_thread::sleep_for(pause);
            std::size_t at = 0;
            while (at < text.size()) {
                // A write may take just part of the text, so the loop goes on from where it
                // stopped. It gives up on an error, such as the one that follows when the read end
                // is closed. Closing the write end afterwards is what lets the reader see the end.
                const ssize_t n = ::write(fds_[1], text.data() + at, text.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::close(fds_[1]);
        });
    }
    // The read end is closed before the join. A writer stuck on a full pipe then gets an error and
    // finishes; joining first would wait for it forever.
    ~PipeWriter() {
        ::close(fds_[0]);
        writer_.join();
    }
    // The descriptor still belongs to this object, which closes it, so callers must not.
    int readEnd() const { return fds_[0]; }

  private:
    // The read end is first and the write end second. The thread closes the second and the
    // destructor closes the first.
    int fds_[2] = {-1, -1};
    std::thread writer_;
};

TEST(LineStream, GivesTheLinesOfTheTextAsLineReaderDoes) {
    const std::string bom = "\xef\xbb\xbf";
    // A line of exactly the longest length, once without the byte order mark before it.
    const std::string longest = "state" + std::string(kLongestLine - 5, ' ');
    const std::string texts[] = {
        bom + "press secondClick # go\n\n  \nwait\t1.5\r\nstate",
        // Whether or not its newline has arrived when the stream looks at it.
        bom + longest,
        bom + longest + "\nwait 1",
        bom + longest + "x",
        longest + "x\nstate",
    };
    for (const std::string& text : texts) {
        PipeWriter pipe(text);
        LineStream stream(pipe.readEnd());
        // LineReader on the same text serves as the reference, so the test states no expected
        // lines of its own and instead requires both to agree on number, length verdict and words.
        LineReader reader(text);
        TextLine fromStream;
        TextLine fromText;
        while (reader.next(fromText)) {
            // Failures print the text's size rather than the text, which can be thousands of bytes
            // long.
            ASSERT_EQ(stream.next(fromStream), LineStream::Status::line) << text.size();
            EXPECT_EQ(fromStream.number, fromText.number) << text.size();
            EXPECT_EQ(fromStream.tooLong, fromText.tooLong) << text.size();
            EXPECT_EQ(fromStream.words, fromText.words) << text.size();
        }
        // The loop stops when the reference runs out, so this catches a stream that would give
        // extra lines.
        EXPECT_EQ(stream.next(fromStream), LineStream::Status::end) << text.size();
    }
}

TEST(LineStream, ALineWithNoEndIsTooLongBeforeTheStreamEnds) {
    // Far more than any line, and no newline: the stream says so without reading all of it.
    PipeWriter pipe("wait 1\n" + std::string(1 << 22, '\0'));
    LineStream stream(pipe.readEnd());
    TextLine line;
    ASSERT_EQ(stream.next(line), LineStream::Status::line);
    // An overlong line comes back as a line with its flag set, not as a failure, so the caller can
    // report its number.
    ASSERT_EQ(stream.next(line), LineStream::Status::line);
    EXPECT_EQ(line.number, 2);
    EXPECT_TRUE(line.tooLong);
}

TEST(LineStream, OpensRegularFilesAndPipesOnly) {
    const std::string dir = ::testing::TempDir() + "/line-stream-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string file = dir + "/walk.pomelo";
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("state\n", out);
    std::fclose(out);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        const char* error;  // null: opens
    };
    const Case cases[] = {
        {file, nullptr},
        {dir, "Is a directory"},
        {"/dev/zero", "not a regular file or a pipe"},
        {dir + "/missing", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refusal gives -1 and fills in the reason; otherwise the caller owns the descriptor and
        // closes it.
        const int fd = openLineStream(c.path, error);
        if (c.error) {
            EXPECT_EQ(fd, -1) << c.path;
            EXPECT_EQ(error, c.error) << c.path;
        } else {
            EXPECT_GE(fd, 0) << c.path << ": " << error;
            if (fd >= 0) ::close(fd);
        }
    }
    // A named pipe waits for its writer, and then streams what it writes.
    std::thread writer([&] {
        // Opening a named pipe for writing blocks until someone opens it for reading. That is why
        // it runs on its own thread while the main one calls openLineStream.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "wait 2\n", 7), 7);
        ::close(fd);
    });
    std::string error;
    const int fd = openLineStream(fifo, error);
    ASSERT_GE(fd, 0) << error;
    LineStream stream(fd);
    TextLine line;
    EXPECT_EQ(stream.next(line), LineStream::Status::line);
    EXPECT_EQ(line.words.size(), 2u);
    EXPECT_EQ(stream.next(line), LineStream::Status::end);
    ::close(fd);
    // The thread uses the path by reference, so it has to finish before the path goes away.
    writer.join();
    ::unlink(fifo.c_str());
    ::unlink(file.c_str());
    ::rmdir(dir.c_str());
}

TEST(LineStream, AReadErrorIsAFailureNotTheEnd) {
    // A directory can be opened for reading, but read() on it fails, which gives a dependable read
    // error without special hardware.
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    LineStream stream(fd);
    TextLine line;
    EXPECT_EQ(stream.next(line), LineStream::Status::failed);
    EXPECT_EQ(stream.error(), "Is a directory");
    ::close(fd);
}

TEST(ScriptStream, ANamedPipeIsTakenAsItArrivesWithoutWaitingForItsWriter) {
    const std::string dir = ::testing::TempDir() + "/script-stream-" + std::to_string(::getpid());
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // This test has no second thread, so if the load waited for a writer it would hang right here.
    std::optional<LoadedScript> loaded = loadScriptOrStream(fifo, error);
    ASSERT_TRUE(loaded && loaded->stream) << error;
    ScriptStream& stream = *loaded->stream;
    std::vector<ScriptCommand::Kind> taken;
    // Each call appends the kinds it was handed to one list, so the checks below see everything
    // taken so far, not just the latest batch.
    const auto take = [&] {
        return stream.takeArrived([&](ScriptCommand c) { taken.push_back(c.kind); });
    };
    // No writer yet: nothing, and no end.
    EXPECT_EQ(take(), ScriptStream::State::open);
    EXPECT_GE(stream.fd(), 0);
    // Does not block, because the stream already holds the read end open.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(take(), ScriptStream::State::open);
    // A line is taken once its newline is there.
    ASSERT_EQ(::write(writer, "press secondClick\nwait 1", 24), 24);
    EXPECT_EQ(take(), ScriptStream::State::open);
    // The 24 bytes end in the middle of a line: "press secondClick" is complete, while "wait 1" is
    // held back until its newline comes.
    EXPECT_EQ(taken, std::vector{ScriptCommand::Kind::press});
    // The leading newline completes the held "wait 1" and "state" follows whole, which brings the
    // total to three.
    ASSERT_EQ(::write(writer, "\nstate\n", 7), 7);
    EXPECT_EQ(take(), ScriptStream::State::open);
    EXPECT_EQ(taken.size(), 3u);
    // The writer goes: the end, and nothing more to watch.
    ::close(writer);
    EXPECT_EQ(take(), ScriptStream::State::ended);
    EXPECT_EQ(stream.fd(), -1);
    // Destroys the stream, so the reference taken above is no longer valid; from here on the code
    // goes through loaded. The same pipe is then opened afresh.
    loaded.reset();

    // A bad line stops it, with the message a script file's bad line gets.
    loaded = loadScriptOrStream(fifo, error);
    ASSERT_TRUE(loaded && loaded->stream) << error;
    const int second = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_EQ(::write(second, "state\njump\nstate\n", 17), 17);
    taken.clear();
    EXPECT_EQ(loaded->stream->takeArrived([&](ScriptCommand c) { taken.push_back(c.kind); }),
              ScriptStream::State::failed);
    // The last "state" had already arrived in the same write, yet it is not handed over, since
    // nothing after a bad line is taken.
    EXPECT_EQ(taken, std::vector{ScriptCommand::Kind::state});
    EXPECT_EQ(loaded->stream->error(),
              "script line 2: unknown command 'jump' (expected press, tilt, wait or state)");
    ::close(second);
    loaded.reset();

    // Anything else is read whole, now, as a script file is.
    loaded = loadScriptOrStream("/dev/zero", error);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(error, "cannot read script '/dev/zero': not a regular file or a pipe");
    const std::string file = dir + "/walk.pomelo";
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::fputs("state\nwait 1\n", out);
    std::fclose(out);
    loaded = loadScriptOrStream(file, error);
    ASSERT_TRUE(loaded) << error;
    // For a regular file there is no stream, and the commands are ready as soon as the load
    // returns.
    EXPECT_FALSE(loaded->stream);
    EXPECT_EQ(loaded->commands.size(), 2u);
    ::unlink(file.c_str());
    ::unlink(fifo.c_str());
    ::rmdir(dir.c_str());
}

void makeNonBlocking(int fd) {
    // The current flags are read first and kept, as F_SETFL replaces the whole set. A failed
    // ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
}

TEST(NonBlockingDescriptors, AreWaitedOnNotTakenForTheEndOrAnError) {
    // Long enough that the reader asks before there is anything: "try again", at once.
    constexpr std::chrono::milliseconds kPause(100);
    {
        // The pause makes the first read find an empty pipe whose writer is still there. That must
        // lead to a wait, not to an end or an error.
        PipeWriter pipe("wait 1\n", kPause);
        makeNonBlocking(pipe.readEnd());
        LineStream stream(pipe.readEnd());
        TextLine line;
        EXPECT_EQ(stream.next(line), LineStream::Status::line) << stream.error();
        EXPECT_EQ(stream.next(line), LineStream::Status::end);
    }
    {
        // The window reads a script on standard input whole.
        PipeWriter pipe("state\n", kPause);
        makeNonBlocking(pipe.readEnd());
        // Keeps a copy of the real standard input, which is put back before the checks so that
        // later tests find it unchanged.
        const int savedInput = ::dup(STDIN_FILENO);
        // The duplicate shares its flags with the original, so standard input becomes non-blocking
        // as well.
        ASSERT_EQ(::dup2(pipe.readEnd(), STDIN_FILENO), STDIN_FILENO);
        const TextFile file = readTextFile(ReadableFile::standardInput(), 1024);
        ::dup2(savedInput, STDIN_FILENO);
        ::close(savedInput);
        EXPECT_FALSE(file.error) << *file.error;
        EXPECT_EQ(file.text, "state\n");
    }
    {
        // A log into a pipe that fills up and is read a moment later.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Just the write end is changed; the reader below can simply block.
        makeNonBlocking(fds[1]);
        std::size_t received = 0;
        std::thread reader([&] {
            std::this_thread::sleep_for(kPause);
            char buffer[16384];
            // Ends when read() gives 0, which takes a closed write end. Hence fds[1] is closed
            // before the join, or the join would never return.
            for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
                received += static_cast<std::size_t>(n);
        });
        {
            // The inner scope destroys the sink before its descriptor is closed.
            FileLineSink log(fds[1]);
            // With its newline each line is 1000 bytes, so 1000 of them make 1,000,000, well past
            // what a pipe usually holds before the reader wakes.
            const std::string line(999, 'x');
            for (int i = 0; i < 1000; ++i) log.writeLine(line);
            EXPECT_TRUE(log.flush()) << log.error();
        }
        ::close(fds[1]);
        reader.join();
        ::close(fds[0]);
        // An exact count shows that nothing was lost or written twice when a write was cut short.
        // Reading it is sound because the thread has been joined.
        EXPECT_EQ(received, 1000u * 1000u);
    }
}

TEST(CommandLine, EchoesBadFlagsEscapedAndTakesAutoplayWithOrWithoutALevel) {
    const ParsedCommandLine bad = parseCommandLine({"--\x1b[2Jx"});
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->message, "unknown option '--\\x1b[2Jx'");
    const ParsedCommandLine seed = parseCommandLine({"--seed", std::string(100000, '1') + "\n"});
    ASSERT_TRUE(seed.error);
    // The argument has 100,000 digits, so a message this short means the value was cut before
    // being echoed.
    EXPECT_LT(seed.error->message.size(), 100u);
    EXPECT_EQ(seed.error->message.find('\n'), std::string::npos);

    struct Case {
        std::vector<std::string> arguments;
        std::string autoplay;
        std::optional<std::string> script;
    };
    // The word after --autoplay is optional, and one that begins with a dash is not taken as the
    // level: "-" becomes the script and "--script" is read as an option. An empty level means that
    // none was given.
    const Case cases[] = {
        {{"--autoplay"}, "", std::nullopt},          {{"--autoplay", "hard"}, "hard", std::nullopt},
        {{"--autoplay=medium", "-"}, "medium", "-"}, {{"--autoplay", "-"}, "", "-"},
        {{"--autoplay", "--script", "a"}, "", "a"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = parseCommandLine(c.arguments);
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        EXPECT_EQ(parsed.options.autoplay, c.autoplay);
        EXPECT_EQ(parsed.options.script, c.script);
    }
}

}  // namespace
}  // namespace pomelo::platform
