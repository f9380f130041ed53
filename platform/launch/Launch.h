#pragma once

// The launch steps every front end shares before its session starts: reading the script, the
// recorded tilt and the replay that the command line names, opening the file a replay is
// recorded to, and reporting what went wrong in one line.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/launch/AppInfo.h"
#include "platform/launch/CommandLine.h"
#include "platform/launch/RecordedTilt.h"
#include "platform/launch/ReplayReader.h"
#include "platform/launch/Script.h"
#include "platform/launch/ScriptStream.h"

namespace pomelo::platform {

// The largest script a front end reads, in bytes: a script of a few thousand games is well under
// a megabyte.
inline constexpr std::size_t kLargestScript = 64u << 20;
// A day of play recorded with a phone's sensor, which changes at every read, is well under it.
inline constexpr std::size_t kLargestReplay = 128u << 20;

// Exit statuses shared by every front end.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCannotPlay = 1;  // no display, no assets, a log nobody can read
inline constexpr int kExitBadInput = 2;    // a bad flag, script or tilt file

// Reads and parses a script from `path` ("-" is standard input). On failure returns nothing and
// sets `error` to "cannot read script 'walk.pomelo': No such file or directory" or
// "script line 3: ...". Reading gives up once `stopFd` is readable (see readTextFile()).
std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string& error,
                                                     int stopFd = -1);

// The script --script names, for a front end with a loop of its own (the window): a named pipe
// is a stream, to be read as its writer writes it (none need be there yet); anything else is
// read whole now, as loadScript reads it. Nothing, with `error` set as loadScript sets it, when
// it cannot be read.
struct LoadedScript {
    std::vector<ScriptCommand> commands;
    std::unique_ptr<ScriptStream> stream;  // from a named pipe; the commands are then none
};
std::optional<LoadedScript> loadScriptOrStream(const std::string& path, std::string& error,
                                               int stopFd = -1);

// "cannot read script 'walk.pomelo': No such file or directory": a script that cannot be read,
// whichever front end found out, with its name shown as ShownInput.h shows untrusted text.
std::string cannotReadScript(std::string_view name, std::string_view why);

// The same for --tilt-file: "--tilt-file walk.tilt:3: ...".
std::optional<RecordedTilt> loadTiltFile(const std::string& path, std::string& error);

// The bot that --autoplay asks for, made by the application's factory with the game's seed:
// null without --autoplay, and null with `error` set when it cannot play ("--autoplay: 'fast'
// is not a level: ...").
std::unique_ptr<Bot> loadBot(const Options& options, const AppInfo& app, std::uint64_t seed,
                             std::string& error);

// Reads and checks the replay at `path` ("-" is standard input). On failure returns nothing
// and sets `error` ("cannot read replay 'x': ...", "replay line 3: ..."). One cut short is read
// all the same; the caller says where it stops (cutShortText).
std::optional<ParsedReplay> loadReplay(const std::string& path, const AppInfo& app,
                                       std::string& error);
// The same for a replay's text, read already (a page downloaded it).
std::optional<ParsedReplay> readReplay(std::string_view text, const AppInfo& app,
                                       std::string& error);
std::string cannotReadReplay(std::string_view name, std::string_view why);
// What --replay may not come with (a script, a bot, a tilt file, a seed, a recording), as the
// message that says so; nothing when it comes alone.
std::optional<std::string> replayClash(const Options& options);

// What the command line names for the game's input, read before anything opens: the seed (the
// one given, the replay's, or one drawn from the system), the recorded tilt (--tilt-file), the
// bot (--autoplay), which follows the seed too, and the replay (--replay), which comes with
// nothing else that steers or presses.
struct SteeringInputs {
    std::uint64_t seed = 0;
    std::optional<RecordedTilt> recording;
    std::unique_ptr<Bot> bot;
    std::optional<ParsedReplay> replay;
};
// Reads them; on a mistake reports it in one line and returns nothing. A replay cut short is
// said so in one line, and read.
std::optional<SteeringInputs> loadSteeringInputs(const Options& options, const AppInfo& app);

// Opens (creates or empties) the file that --record names, for writing. Returns the file
// descriptor, or -1 with `error` set to "cannot write the replay 'x': Permission denied".
int openRecordFile(const std::string& path, std::string& error);
// "cannot write the replay 'x': No space left on device".
std::string cannotWriteReplay(std::string_view name, std::string_view why);

// "pomelo: <message>" on standard error, one line.
void reportError(const AppInfo& app, std::string_view message);

// The process entry that each front end's entry file provides: reads the command line, launches
// the application and runs it until the player quits. Returns the exit status.
int applicationMain(int argc, char** argv, const AppInfo& app);

}  // namespace pomelo::platform
