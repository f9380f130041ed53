/*
 * Turns the command line's input options into ready objects before a session starts. In
 * loadSteeringInputs a replay excludes the other inputs and brings its own seed; without one the
 * seed is settled first, because the bot is built from it. The loaders return nothing or null on
 * failure and leave a message in `error`, which loadSteeringInputs prints itself, so its caller
 * has nothing left to report. Scripts and the record file are opened through separate calls, which
 * leave the reporting to whoever calls them.
 */
#include "platform/launch/Launch.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/RandomSource.h"
#include "platform/ShownInput.h"
#include "platform/launch/TextFile.h"

namespace pomelo::platform {

namespace {

// "<what> 'walk.pomelo': <why>": a file a message is about, its name shown as untrusted text is.
std::string aboutFile(std::string_view what, std::string_view name, std::string_view why) {
    std::string message(what);
    message += ' ';
    message += shownInput(name, kShownPathLength);
    message += ": ";
    message.append(why);
    return message;
}

}  // namespace

std::optional<std::string> replayClash(const Options& options) {
    const auto clash = [](std::string_view flag) {
        return "--replay holds all of the game's input and its seed: give no " + std::string(flag) +
               " with it";
    };
    // The first clash in this order is the only one named: --script and --seed given together with
    // --replay complain about --script alone.
    if (options.script) return clash("--script");
    if (options.autoplay) return clash("--autoplay");
    if (options.tiltFile) return clash("--tilt-file");
    if (options.seed) return clash("--seed");
    if (options.record) return clash("--record");
    return std::nullopt;
}

std::string cannotReadScript(std::string_view name, std::string_view why) {
    return aboutFile("cannot read script", name, why);
}

namespace {

// The shared last step of loadScript and loadScriptOrStream. The read error is checked before
// parsing, so text from a failed read is never taken for a script.
std::optional<std::vector<ScriptCommand>> parsedScript(const std::string& path,
                                                       const TextFile& file, std::string& error) {
    if (file.error) {
        error = cannotReadScript(path, *file.error);
        return std::nullopt;
    }
    ParsedScript parsed = parseScript(file.text);
    if (parsed.error) {
        error = "script " + parsed.error->describe();
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return; without std::move the whole command
    // list would be copied.
    return std::move(parsed.commands);
}

}  // namespace

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string& error,
                                                     int stopFd) {
    // "-" is the script on standard input, read to its end before the game starts.
    return parsedScript(path,
                        path == "-"
                            ? readTextFile(ReadableFile::standardInput(), kLargestScript, stopFd)
                            : readTextFile(ReadableFile::open(path), kLargestScript, stopFd),
                        error);
}

std::optional<LoadedScript> loadScriptOrStream(const std::string& path, std::string& error,
                                               int stopFd) {
    std::optional<std::vector<ScriptCommand>> commands;
    // Standard input is read whole even when it is a pipe; only a pipe named by its path becomes a
    // stream.
    if (path == "-") {
        commands = loadScript(path, error, stopFd);
    } else {
        ReadableFile file = ReadableFile::open(path, AlsoReadable::namedPipeWithoutWaiting);
        // Of what opens, only a named pipe has no size.
        if (file.isOpen() && !file.size())
            return LoadedScript{{}, std::make_unique<ScriptStream>(file.release(), path)};
        // The file opened above is read, not the path opened again. One that failed to open comes
        // this way too, so it is reported like any script that cannot be read.
        commands = parsedScript(path, readTextFile(file, kLargestScript, stopFd), error);
    }
    if (!commands) return std::nullopt;
    return LoadedScript{std::move(*commands), nullptr};
}

std::optional<RecordedTilt> loadTiltFile(const std::string& path, std::string& error) {
    ParsedTiltFile parsed = readTiltFile(path);
    if (parsed.error) {
        error = "--tilt-file " + parsed.error->describe();
        return std::nullopt;
    }
    return RecordedTilt(std::move(parsed.samples));
}

std::unique_ptr<Bot> loadBot(const Options& options, const AppInfo& app, std::uint64_t seed,
                             std::string& error) {
    // Null here is no failure and leaves `error` as it was. The caller tells it from a failure by
    // looking at options.autoplay again.
    if (!options.autoplay) return nullptr;
    if (!app.makeBot) {
        error = std::string("--autoplay: ") + app.name + " has no bot";
        return nullptr;
    }
    if (options.tiltFile) {
        error = "--autoplay and --tilt-file both steer: give one of them";
        return nullptr;
    }
    std::unique_ptr<Bot> bot = app.makeBot(*options.autoplay, seed, error);
    // The factory's own message is kept and only gets the flag's name in front.
    if (!bot) error = "--autoplay: " + error;
    return bot;
}

std::optional<ParsedReplay> loadReplay(const std::string& path, const AppInfo& app,
                                       std::string& error) {
    const TextFile file = path == "-" ? readTextFile(ReadableFile::standardInput(), kLargestReplay)
                                      : readTextFile(path, kLargestReplay);
    if (file.error) {
        error = cannotReadReplay(path, *file.error);
        return std::nullopt;
    }
    return readReplay(file.text, app, error);
}

std::optional<ParsedReplay> readReplay(std::string_view text, const AppInfo& app,
                                       std::string& error) {
    ParsedReplay parsed = parseReplay(text, app.name, app.version);
    if (parsed.error) {
        error = "replay " + parsed.error->describe();
        return std::nullopt;
    }
    return parsed;
}

std::string cannotReadReplay(std::string_view name, std::string_view why) {
    return aboutFile("cannot read replay", name, why);
}

std::optional<SteeringInputs> loadSteeringInputs(const Options& options, const AppInfo& app) {
    SteeringInputs inputs;
    std::string error;
    if (options.replay) {
        // Checked before the replay is opened, so a clash is reported even when the file does not
        // exist.
        if (const std::optional<std::string> clash = replayClash(options)) {
            reportError(app, *clash);
            return std::nullopt;
        }
        inputs.replay = loadReplay(*options.replay, app, error);
        if (!inputs.replay) {
            reportError(app, error);
            return std::nullopt;
        }
        // A cut replay is only a notice: the part that was read is still returned and played.
        if (inputs.replay->cut)
            reportError(app, cutShortText(*options.replay, *inputs.replay->cut));
        inputs.seed = inputs.replay->header.seed;
        return inputs;
    }
    // Must come before loadBot, which is handed inputs.seed: the bot and the game then share one
    // seed, whether given or drawn.
    inputs.seed = options.seed ? *options.seed : drawSeed();
    if (options.tiltFile) {
        inputs.recording = loadTiltFile(*options.tiltFile, error);
        if (!inputs.recording) {
            reportError(app, error);
            return std::nullopt;
        }
    }
    inputs.bot = loadBot(options, app, inputs.seed, error);
    // A null bot is an error only when one was asked for.
    if (options.autoplay && !inputs.bot) {
        reportError(app, error);
        return std::nullopt;
    }
    return inputs;
}

std::string cannotWriteReplay(std::string_view name, std::string_view why) {
    return aboutFile("cannot write the replay", name, why);
}

int openRecordFile(const std::string& path, std::string& error) {
    // O_TRUNC empties an existing file as soon as it is opened, before anything is recorded.
    // O_CLOEXEC keeps the descriptor out of programs started by exec, and O_NOCTTY keeps a
    // terminal named as the path from becoming the controlling one. The umask may narrow 0644.
    // Closing the descriptor is left to the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) error = cannotWriteReplay(path, std::strerror(errno));
    return fd;
}

// The line is put together first and written in one call. fwrite takes a length, so a '%' in a
// message is printed as it is, not read as a format.
void reportError(const AppInfo& app, std::string_view message) {
    std::string line = std::string(app.name) + ": ";
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace pomelo::platform
