#pragma once

// The lines of a replay: a game's inputs as they reached its session, stamped on the session's
// clock in whole nanoseconds since launch, so that the game can be played again bit for bit.
// The lines are LineReader.h's (comments, blanks), so scripts and replays share one reader and
// one error form. docs/replays.md describes the whole format; a sample:
//
//     pomelo-replay 1 pomelo 1.0.0 seed 5    the format and its version, the build, the seed
//     1502000000 down -1 160 276             the mouse (pointer -1) went down at (160, 276)
//     1587000000 up -1 160 276
//     x 0.5 40                               the next 40 tilt reads gave x = 0.5 g
//     2000000000 digest 7 5f0c3a91d2e84b17 93a1c0e4d2b76f05
//                                            the event log so far (7 lines, their hash), and
//                                            the picture shown (GameDigest.h)
//     9250000000 end 31 0b6d2c40f1e3a958 6e41d0c8a2f39b17
//                                            the recording stopped here, the game so
//
// An input line is "TIME VERB ARGUMENTS"; a tilt line "x VALUE [READS]" has no time: it gives
// the value of the next accelerometer reads, in order, exactly (NumberText.h's exactText).
// ReplayReader.h reads a whole replay; this file reads and writes one line.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/Geometry.h"
#include "platform/Time.h"
#include "platform/launch/GameDigest.h"
#include "platform/launch/KeyBindings.h"
#include "platform/launch/Script.h"
#include "platform/launch/TiltArbiter.h"

namespace pomelo::platform {

inline constexpr int kReplayFormat = 1;

struct ReplayHeader {
    int format = kReplayFormat;
    std::string program;  // the build that wrote it: "pomelo"
    std::string version;  // "1.0.0"
    std::uint64_t seed = 0;
};

// One input, or one happening of the session that a game played again must meet at the same
// instant.
struct ReplayEvent {
    enum class Kind {
        down,     // pointer, point
        move,     // pointer, point
        up,       // pointer, point
        cancel,   // pointer
        tap,      // point
        key,      // key, modifiers: a key went down
        pad,      // button: a gamepad button went down
        focus,    // action: next, previous, press or back, asked for by name, not by a key
        press,    // action: a script or a bot pressed a shown button
        state,    // a script asked for a snapshot of the game in the log
        pause,    // the front end paused a game being played
        suspend,  // the application went to the background
        resume,   // to: back from it, the front end's clock reading `to`
        playOn,   // to: the input on the line before played on from a pause, at `to`
        gap,      // to: a step dropped the time from `at` to `to` (the longest step's rule)
        digest,   // digest: the event log so far
        end,      // digest: the recording stopped
    };
    Kind kind = Kind::end;
    Nanoseconds at = 0;
    int line = 0;  // where a reader found it; 0 for one that was not read
    PointerId pointer = 0;
    Point point;
    Key key = Key::other;
    KeyModifiers modifiers;
    PadButton button = PadButton::a;
    std::string action;  // press: the button's action; focus: what it did
    Nanoseconds to = 0;
    GameDigest digest;
};

// `reads` accelerometer reads in a row that gave `x`.
struct TiltRun {
    double x = 0;
    std::int64_t reads = 1;
    int line = 0;
};

using ReplayLine = std::variant<ReplayEvent, TiltRun>;

std::string headerText(const ReplayHeader& header);
std::string eventText(const ReplayEvent& event);
std::string tiltRunText(const TiltRun& run);

// Reads the first line. A first line that is not a replay's, or one of another format version,
// is an error that says so.
bool parseReplayHeader(const TextLine& line, ReplayHeader& header, ScriptError& error);
// Reads any later line.
bool parseReplayLine(const TextLine& line, ReplayLine& out, ScriptError& error);

}  // namespace pomelo::platform
