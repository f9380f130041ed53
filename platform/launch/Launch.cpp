#include "platform/launch/Launch.h"

#include <cstdio>

#include "platform/launch/TextFile.h"

namespace pomelo::platform {

namespace {
// A script of a few thousand games is well under a megabyte.
constexpr std::size_t kLargestScript = 64u << 20;
}  // namespace

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path, std::string& error) {
    const TextFile file = readTextFile(path, kLargestScript);
    if (file.error) {
        error = "cannot read script '" + path + "': " + *file.error;
        return std::nullopt;
    }
    ParsedScript parsed = parseScript(file.text);
    if (parsed.error) {
        error = "script " + parsed.error->describe();
        return std::nullopt;
    }
    return std::move(parsed.commands);
}

std::optional<RecordedTilt> loadTiltFile(const std::string& path, std::string& error) {
    ParsedTiltFile parsed = readTiltFile(path);
    if (parsed.error) {
        error = "--tilt-file " + parsed.error->describe();
        return std::nullopt;
    }
    return RecordedTilt(std::move(parsed.samples));
}

void reportError(const AppInfo& app, std::string_view message) {
    std::string line = std::string(app.name) + ": ";
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace pomelo::platform
