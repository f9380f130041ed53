// Fuzzes the readers of untrusted text with raw bytes: the script reader (whole and as a
// stream through a pipe, which must agree line for line), the tilt-file reader, the command
// line and the shown form of input in messages. Besides no crash and no sanitizer report, every
// message must be one short line with no control character in it.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ShownInput.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/LineReader.h"
#include "platform/launch/LineStream.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/Script.h"

namespace {

using namespace pomelo::platform;

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s [%s]\n", what, detail.c_str());
    std::abort();
}

void checkMessage(const std::string& message) {
    if (message.size() > 600) broken("message too long", message.substr(0, 100));
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) broken("control character in a message", message);
    }
}

// The lines of `text` as a stream gives them, through a pipe.
std::vector<TextLine> streamed(const std::string& text, std::vector<std::string>& words) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    std::vector<TextLine> lines;
    // Small inputs fit in the pipe's buffer, so one thread writes all and then reads.
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    if (written != static_cast<ssize_t>(text.size())) std::abort();
    ::close(fds[1]);
    LineStream stream(fds[0]);
    TextLine line;
    while (stream.next(line) == LineStream::Status::line) {
        for (const auto w : line.words) words.emplace_back(w);
        words.emplace_back("\n");
        lines.push_back({line.number, {}, line.tooLong});
    }
    ::close(fds[0]);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size > 60000) return 0;  // the pipe's buffer
    const std::string text(reinterpret_cast<const char*>(bytes), size);

    const ParsedScript script = parseScript(text);
    if (script.error) checkMessage(script.error->describe());
    Nanoseconds total = 0;
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::wait) {
            if (c.duration < 0) broken("negative wait");
            total += c.duration;
        }
        if (c.kind == ScriptCommand::Kind::tilt && !std::isfinite(c.tilt))
            broken("tilt not finite");
    }
    if (total > 4'000'000'000 * kNanosecondsPerSecond) broken("waits past the clock's end");

    // The stream reads the same lines as the whole text, word for word.
    std::vector<std::string> fromStream;
    const std::vector<TextLine> streamLines = streamed(text, fromStream);
    std::vector<std::string> fromText;
    LineReader reader(text);
    std::size_t i = 0;
    for (TextLine line; reader.next(line); ++i) {
        for (const auto w : line.words) fromText.emplace_back(w);
        fromText.emplace_back("\n");
        if (i >= streamLines.size() || streamLines[i].number != line.number ||
            streamLines[i].tooLong != line.tooLong) {
            // A too long line ends the stream's reading of it early; after it the two may part.
            if (line.tooLong || (i < streamLines.size() && streamLines[i].tooLong)) break;
            broken("stream and text disagree on line", std::to_string(line.number));
        }
        if (line.tooLong) break;
    }
    if (!std::equal(fromText.begin(), fromText.end(), fromStream.begin(),
                    fromStream.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(fromText.size(), fromStream.size())))) {
        broken("stream and text disagree on the words");
    }

    const ParsedTiltFile tilt = parseTiltFile(text, text.substr(0, 64));
    if (tilt.error) checkMessage(tilt.error->describe());
    for (std::size_t s = 0; s < tilt.samples.size(); ++s) {
        if (!std::isfinite(tilt.samples[s].x) || std::fabs(tilt.samples[s].x) > 16)
            broken("tilt sample");
        if (s > 0 && tilt.samples[s].time < tilt.samples[s - 1].time)
            broken("samples out of order");
    }

    std::vector<std::string> arguments;
    std::size_t from = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == '\0') {
            arguments.push_back(text.substr(from, at - from));
            from = at + 1;
        }
    }
    const ParsedCommandLine parsed = parseCommandLine(arguments);
    if (parsed.error) checkMessage(parsed.error->message);

    const std::string shown = shownInput(text);
    checkMessage(shown);
    checkMessage(escapedInput(text));
    return 0;
}
