/*
 * Turns a replay's header, a timed event or a run of tilt reads into one line of text and back.
 * Events go both ways through one table, which gives a kind its verb and the shape of its
 * arguments: the writer switches on the shape to append words, the reader to check and convert
 * them. A new shape therefore needs a case in both switches. Nothing is kept between calls, so a
 * rule that spans lines, such as times not going back, is left to the caller. A line that cannot
 * be read gives false and a ScriptError, and leaves the output argument as it was.
 */
#include "platform/launch/ReplayFormat.h"

#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/NumberText.h"
#include "platform/ShownInput.h"
#include "platform/launch/InputNames.h"

namespace pomelo::platform {

namespace {

using Kind = ReplayEvent::Kind;

// Written and compared as a single word, so it must hold no space.
constexpr std::string_view kMagic = "pomelo-replay";

// What each kind of line takes after its verb, and how a message shows it.
enum class Takes {
    nothing,
    pointerAndPoint,
    pointer,
    point,
    key,
    button,
    action,
    // One of four fixed words, kept in the same `action` field that a press uses.
    focusMove,
    // One time, which may equal the line's own but not come before it.
    instant,
    // A count of log lines, then two hashes of sixteen digits each: the log's and the picture's.
    digest
};

// `takes` picks the case in both switches, so verbs with the same arguments share the code that
// writes and reads them.
struct Verb {
    Kind kind;
    std::string_view name;
    Takes takes;
    std::string_view example;  // for the message about a line that takes the wrong words
};

// Each Kind needs one row here. The names are part of the format: once one is changed, replays
// written with the old name are refused as having an unknown input.
constexpr Verb kVerbs[] = {
    {Kind::down, "down", Takes::pointerAndPoint,
     "a pointer and a point: '1502000000 down -1 160 276'"},
    {Kind::move, "move", Takes::pointerAndPoint,
     "a pointer and a point: '1502000000 move -1 160 276'"},
    {Kind::up, "up", Takes::pointerAndPoint, "a pointer and a point: '1502000000 up -1 160 276'"},
    {Kind::cancel, "cancel", Takes::pointer, "a pointer: '1502000000 cancel -1'"},
    {Kind::tap, "tap", Takes::point, "a point: '1502000000 tap 160 276'"},
    {Kind::key, "key", Takes::key, "a key and its modifiers: '1502000000 key tab +shift'"},
    {Kind::pad, "pad", Takes::button, "a gamepad button: '1502000000 pad start'"},
    {Kind::focus, "focus", Takes::focusMove,
     "next, previous, press or back: '1502000000 focus next'"},
    {Kind::press, "press", Takes::action, "an action: '1502000000 press tapStart'"},
    {Kind::state, "state", Takes::nothing, "nothing"},
    {Kind::pause, "pause", Takes::nothing, "nothing"},
    {Kind::suspend, "suspend", Takes::nothing, "nothing"},
    {Kind::resume, "resume", Takes::instant,
     "the time it resumed at: '1502000000 resume 1900000000'"},
    {Kind::playOn, "playon", Takes::instant,
     "the time it played on at: '1502000000 playon 1900000000'"},
    {Kind::gap, "gap", Takes::instant, "the time the gap ended at: '1502000000 gap 1900000000'"},
    {Kind::digest, "digest", Takes::digest,
     "the log's lines and hash and the picture's: '1502000000 digest 7 5f0c3a91d2e84b17 "
     "93a1c0e4d2b76f05'"},
    {Kind::end, "end", Takes::digest,
     "the log's lines and hash and the picture's: '1502000000 end 7 5f0c3a91d2e84b17 "
     "93a1c0e4d2b76f05'"},
};

const Verb& verbOf(Kind kind) {
    for (const Verb& verb : kVerbs) {
        if (verb.kind == kind) return verb;
    }
    // Reached only by a kind without a row, which would then be written as a 'down' line.
    return kVerbs[0];
}

// Matches the whole name, case included, so 'Down' is not found. The pointer leads into the
// constant table and stays good for the whole run; null means no such verb.
const Verb* verbNamed(std::string_view name) {
    for (const Verb& verb : kVerbs) {
        if (verb.name == name) return &verb;
    }
    return nullptr;
}

// A digest's hash: sixteen hexadecimal digits in either case, as std::from_chars reads them in
// base 16, without its reader of every base, which would come into the program for these alone.
std::optional<std::uint64_t> readDigest(std::string_view word) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the length test also rules out
    // overflow below.
    if (word.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // The shift makes room for the next digit: after '5' and 'f' the value is 5 * 16 + 15 =
        // 95.
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// Reads a time since launch. Zero is accepted; a negative number is refused just like a word that
// is no integer.
std::optional<Nanoseconds> readInstant(std::string_view word) {
    const std::optional<Nanoseconds> value = readInteger<Nanoseconds>(word);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

// A coordinate as shortestText wrote it, read back as that very float.
std::optional<float> readCoordinate(std::string_view word) {
    double checked = 0;
    // This reading only tests that the word is a number; its double is dropped. Rounding to double
    // and then to float could end one float away from the one written, so the text itself is read
    // again as a float.
    if (readNumber(word, checked) != NumberReading::ok) return std::nullopt;
    // strtof needs a terminating zero, which a string_view into a longer line does not have.
    const std::string text(word);
    return std::strtof(text.c_str(), nullptr);
}

// Sixteen lowercase hexadecimal digits, zeros in front.
std::string hexText(std::uint64_t value) {
    std::string text(16, '0');
    // Fills from the last digit to the first, taking the low four bits each time. For 44 that is
    // 44 & 15 = 12, a 'c', then 44 >> 4 = 2, a '2', and the other fourteen places end up '0'.
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4)
        *digit = "0123456789abcdef"[value & 15];
    return text;
}

std::string pointText(Point p) {
    return shortestText(p.x) + " " + shortestText(p.y);
}

}  // namespace

// Gives the six words that parseReplayHeader counts, so a program or version with a space in it
// would make a line that is refused on reading.
std::string headerText(const ReplayHeader& header) {
    return std::string(kMagic) + " " + std::to_string(header.format) + " " + header.program + " " +
           header.version + " seed " + std::to_string(header.seed);
}

// Writes just the fields that the event's kind uses; others that happen to be set are lost. The
// newline is left to the caller.
std::string eventText(const ReplayEvent& event) {
    const Verb& verb = verbOf(event.kind);
    std::string text = std::to_string(event.at) + " " + std::string(verb.name);
    switch (verb.takes) {
        case Takes::nothing:
            break;
        case Takes::pointerAndPoint:
            text += " " + std::to_string(event.pointer) + " " + pointText(event.point);
            break;
        case Takes::pointer:
            text += " " + std::to_string(event.pointer);
            break;
        case Takes::point:
            text += " " + pointText(event.point);
            break;
        case Takes::key:
            text += " " + std::string(keyName(event.key));
            // The modifiers go out in this fixed order, though the reader takes them in any order.
            if (event.modifiers.shift) text += " +shift";
            if (event.modifiers.ctrl) text += " +ctrl";
            if (event.modifiers.alt) text += " +alt";
            break;
        case Takes::button:
            text += " " + std::string(padButtonName(event.button));
            break;
        case Takes::action:
        case Takes::focusMove:
            // The action must be one word, since the reader accepts exactly one after the verb.
            text += " " + event.action;
            break;
        case Takes::instant:
            text += " " + std::to_string(event.to);
            break;
        case Takes::digest:
            text += " " + std::to_string(event.digest.log.lines) + " " +
                    hexText(event.digest.log.hash) + " " + hexText(event.digest.picture);
            break;
    }
    return text;
}

std::string tiltRunText(const TiltRun& run) {
    std::string text = "x " + exactText(run.x);
    // A count of 1 is left out, and the reader's TiltRun starts with 1, so 'x 0.5' comes back as a
    // single read.
    if (run.reads != 1) text += " " + std::to_string(run.reads);
    return text;
}

// Expects a line with at least one word. The tests go from general to particular: is it a replay,
// of which format, and only then whether the rest has the right shape.
bool parseReplayHeader(const TextLine& line, ReplayHeader& header, ScriptError& error) {
    const auto& w = line.words;
    const auto fail = [&](std::string message) {
        error = ScriptError{line.number, std::move(message)};
        return false;
    };
    // The number is the line's place in the text, so a header that follows a comment or a blank
    // line is refused too.
    if (line.number != 1 || line.tooLong || w[0] != kMagic) {
        return fail("not a replay: a replay's first line starts with '" + std::string(kMagic) +
                    " " + std::to_string(kReplayFormat) + "'");
    }
    const std::optional<int> format = w.size() > 1 ? readInteger<int>(w[1]) : std::nullopt;
    if (!format) return fail("the first line names no format version after " + std::string(kMagic));
    // Tested before the number of words, so that a format with a different first line is reported
    // as another format and not as a malformed header.
    if (*format != kReplayFormat) {
        return fail("replay format " + shownInput(w[1]) + ", and this build reads format " +
                    std::to_string(kReplayFormat) + " only");
    }
    // The count is tested first, which makes w[4] and w[5] certain to exist. In 'pomelo-replay 1
    // pomelo 1.0.0 seed 5' they are 'seed' and '5'.
    const std::optional<std::uint64_t> seed =
        w.size() == 6 && w[4] == "seed" ? readInteger<std::uint64_t>(w[5]) : std::nullopt;
    if (!seed) {
        return fail("the first line should read '" + std::string(kMagic) + " " +
                    std::to_string(kReplayFormat) + " PROGRAM VERSION seed N'");
    }
    header = ReplayHeader{*format, std::string(w[2]), std::string(w[3]), *seed};
    return true;
}

// The first word decides: 'x' starts a tilt line, anything else must be a time with a verb after
// it. As with the header, the line must have at least one word.
bool parseReplayLine(const TextLine& line, ReplayLine& out, ScriptError& error) {
    const auto& w = line.words;
    const auto fail = [&](std::string message) {
        error = ScriptError{line.number, std::move(message)};
        return false;
    };
    if (line.tooLong) return fail(tooLongText());
    // Has to come before the time is read, as 'x' is no number and would be reported as a bad
    // time.
    if (w[0] == "x") {
        TiltRun run;
        run.line = line.number;
        if (w.size() < 2 || w.size() > 3 || !readExact(w[1], run.x)) {
            return fail("a tilt line is 'x VALUE' or 'x VALUE READS', such as 'x 0.5 40'");
        }
        if (w.size() == 3) {
            const std::optional<std::int64_t> reads = readInteger<std::int64_t>(w[2]);
            if (!reads || *reads < 1) {
                return fail(shownInput(w[2]) + " is not a number of reads (1 or more)");
            }
            run.reads = *reads;
        }
        out = run;
        return true;
    }
    const std::optional<Nanoseconds> at = readInstant(w[0]);
    if (!at) {
        return fail(shownInput(w[0]) +
                    " is neither a time (whole nanoseconds since launch) nor 'x'");
    }
    const Verb* verb = w.size() > 1 ? verbNamed(w[1]) : nullptr;
    if (!verb) {
        // This list is spelled out by hand, so a verb added to kVerbs has to be added here as
        // well.
        return fail((w.size() > 1 ? "unknown input " + shownInput(w[1]) : "no input") +
                    " after the time (expected down, move, up, cancel, tap, key, pad, focus, "
                    "press, state, pause, suspend, resume, playon, gap, digest or end)");
    }
    ReplayEvent event;
    event.kind = verb->kind;
    event.at = *at;
    event.line = line.number;
    // Words after the time and the verb. A verb was found, so there are at least two words and the
    // unsigned subtraction cannot wrap; '1502000000 down -1 160 276' gives 5 - 2 = 3.
    const std::size_t given = w.size() - 2;
    const auto wrong = [&] {
        return fail(std::string(verb->name) + " takes " + std::string(verb->example));
    };
    bool ok = true;
    switch (verb->takes) {
        case Takes::nothing:
            ok = given == 0;
            break;
        case Takes::pointerAndPoint:
        case Takes::pointer: {
            // A cancel has the pointer alone; down, move and up have the pointer, x and y.
            const std::size_t wanted = verb->takes == Takes::pointer ? 1 : 3;
            const auto pointer = given == wanted ? readInteger<PointerId>(w[2]) : std::nullopt;
            // A cancel has no w[3] or w[4] to read, so both coordinates stand in as 0 and pass the
            // test below. With a wrong count `pointer` is empty, and again neither word is
            // touched.
            const auto x = wanted == 3 && pointer ? readCoordinate(w[3]) : std::optional<float>(0);
            const auto y = wanted == 3 && pointer ? readCoordinate(w[4]) : std::optional<float>(0);
            ok = pointer && x && y;
            if (ok) {
                event.pointer = *pointer;
                event.point = {*x, *y};
            }
            break;
        }
        case Takes::point: {
            const auto x = given == 2 ? readCoordinate(w[2]) : std::nullopt;
            const auto y = given == 2 ? readCoordinate(w[3]) : std::nullopt;
            ok = x && y;
            if (ok) event.point = {*x, *y};
            break;
        }
        case Takes::key: {
            const std::optional<Key> key = given >= 1 ? keyNamed(w[2]) : std::nullopt;
            ok = key.has_value();
            if (ok) event.key = *key;
            // Stops at the first word that is no modifier.
            for (std::size_t i = 3; ok && i < w.size(); ++i) {
                bool* modifier = w[i] == "+shift"  ? &event.modifiers.shift
                                 : w[i] == "+ctrl" ? &event.modifiers.ctrl
                                 : w[i] == "+alt"  ? &event.modifiers.alt
                                                   : nullptr;
                // Null means an unknown word, and a flag already set means a repeat, so 'key tab
                // +shift +shift' is refused.
                ok = modifier && !*modifier;
                if (ok) *modifier = true;
            }
            break;
        }
        case Takes::button: {
            const std::optional<PadButton> button =
                given == 1 ? padButtonNamed(w[2]) : std::nullopt;
            ok = button.has_value();
            if (ok) event.button = *button;
            break;
        }
        case Takes::action:
            ok = given == 1;
            if (ok) event.action = std::string(w[2]);
            break;
        case Takes::focusMove:
            ok = given == 1 &&
                 (w[2] == "next" || w[2] == "previous" || w[2] == "press" || w[2] == "back");
            if (ok) event.action = std::string(w[2]);
            break;
        case Takes::instant: {
            const std::optional<Nanoseconds> to = given == 1 ? readInstant(w[2]) : std::nullopt;
            // Has its own message because the form is right and only the order is wrong:
            // '2000000000 resume 1900000000' ends before it starts. An unreadable time falls
            // through to the general message instead.
            if (to && *to < event.at) {
                return fail(std::string(verb->name) + " goes back in time, from " +
                            std::to_string(event.at) + " to " + std::to_string(*to));
            }
            ok = to.has_value();
            if (ok) event.to = *to;
            break;
        }
        case Takes::digest: {
            const auto lines = given == 3 ? readInteger<std::int64_t>(w[2]) : std::nullopt;
            const auto log = given == 3 ? readDigest(w[3]) : std::nullopt;
            const auto picture = given == 3 ? readDigest(w[4]) : std::nullopt;
            ok = lines && *lines >= 0 && log && picture;
            if (ok) event.digest = {{*lines, *log}, *picture};
            break;
        }
    }
    // A wrong count and an unreadable argument both end here, with the verb's example as the
    // message.
    if (!ok) return wrong();
    out = std::move(event);
    return true;
}

}  // namespace pomelo::platform
