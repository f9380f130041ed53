#pragma once

// Reads a whole replay (ReplayFormat.h's lines) before any of it plays, so that a bad line is
// one clear error and nothing of the replay runs.
//
// A replay is refused when its first line is not a replay's, when another build wrote it (its
// game may differ), or when any line is bad: a time earlier than the line before, a playon that
// does not follow the input that played on, a line after the end. A replay that was cut short
// (its last line without a newline, or no end line: the game that recorded it was killed, or
// the file copied while it was written) is no error: it plays up to its last whole line that
// has a time, and `cut` says where that is.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/launch/ReplayFormat.h"

namespace pomelo::platform {

struct ParsedReplay {
    ReplayHeader header;
    std::vector<ReplayEvent> events;  // times never going back; playon after its input
    std::vector<TiltRun> tilt;        // every accelerometer read, in order
    struct Cut {
        int line = 0;        // the line it was cut after
        Nanoseconds at = 0;  // where it stops
    };
    std::optional<Cut> cut;
    std::optional<ScriptError> error;
};

// `program` and `version` are this build's (AppInfo): a replay of another is refused.
ParsedReplay parseReplay(std::string_view text, std::string_view program, std::string_view version);

// "replay 'x.replay' is cut short after line 812: it plays to 93.25 s".
std::string cutShortText(std::string_view name, const ParsedReplay::Cut& cut);

}  // namespace pomelo::platform
