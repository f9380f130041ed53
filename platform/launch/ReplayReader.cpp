/*
 * Checks a replay's text and gathers its timed events and tilt runs, giving up at the first bad
 * line. parseReplay() takes the header first and compares it with this build, then goes over the
 * newline-ended lines with a second reader, checking each event against the one stored before it.
 * A refusal goes through failed(), while a recording that merely stops early keeps its events and
 * has the place noted in cut.
 */
#include "platform/launch/ReplayReader.h"

#include <algorithm>

#include "platform/EventLog.h"
#include "platform/ShownInput.h"
#include "platform/launch/LineReader.h"

namespace pomelo::platform {

namespace {

using Kind = ReplayEvent::Kind;

// An input that can play on from a pause, and so be followed by a playon line.
bool canPlayOn(Kind kind) {
    return kind == Kind::down || kind == Kind::tap || kind == Kind::key || kind == Kind::pad ||
           kind == Kind::focus;
}

// Builds a fresh result, so that no events or tilt gathered before the bad line reach the caller.
ParsedReplay failed(ScriptError error) {
    ParsedReplay parsed;
    parsed.error = std::move(error);
    return parsed;
}

}  // namespace

ParsedReplay parseReplay(std::string_view text, std::string_view program,
                         std::string_view version) {
    ParsedReplay parsed;
    // A last line without its newline was being written when the recording stopped.
    const std::size_t lastNewline = text.rfind('\n');
    const std::string_view whole = lastNewline == std::string_view::npos
                                       ? std::string_view()
                                       : text.substr(0, lastNewline + 1);
    // Reads the full text, not whole: a header without its newline may still be complete, and then
    // gives a cut replay with no events.
    LineReader reader(text);
    TextLine line;
    ScriptError error;
    if (!reader.next(line) || !parseReplayHeader(line, parsed.header, error)) {
        // A number still at 0 means no line was read, so the header parser never ran and has set
        // no message.
        if (line.number == 0) error = {1, "not a replay: the file is empty"};
        return failed(error);
    }
    if (parsed.header.program != program || parsed.header.version != version) {
        return failed({1, "recorded by " +
                              shownInput(parsed.header.program + " " + parsed.header.version) +
                              ", and this is " + std::string(program) + " " + std::string(version) +
                              ": a replay plays only on the build that recorded it"});
    }
    int lastLine = line.number;
    bool ended = false;
    LineReader body(whole);
    body.next(line);  // the header, read above
    for (ReplayLine item; body.next(line);) {
        lastLine = line.number;
        if (!parseReplayLine(line, item, error)) return failed(error);
        if (ended) {
            return failed({line.number, "the replay ended at line " +
                                            std::to_string(parsed.events.back().line)});
        }
        // Tilt runs have no time of their own and stay out of events, so they may stand between an
        // input and its playon.
        if (const TiltRun* run = std::get_if<TiltRun>(&item)) {
            parsed.tilt.push_back(*run);
            continue;
        }
        ReplayEvent& event = std::get<ReplayEvent>(item);
        if (!parsed.events.empty() && event.at < parsed.events.back().at) {
            return failed({line.number, std::to_string(event.at) +
                                            " is earlier than the time on the line before (" +
                                            std::to_string(parsed.events.back().at) +
                                            "): times never go back"});
        }
        // After a tap at 5000 a playon at 5000 passes; one at 6000, or one with no event before
        // it, is refused.
        if (event.kind == Kind::playOn &&
            (parsed.events.empty() || !canPlayOn(parsed.events.back().kind) ||
             parsed.events.back().at != event.at)) {
            return failed(
                {line.number, "playon follows the input that played on, at the same time"});
        }
        ended = event.kind == Kind::end;
        parsed.events.push_back(std::move(event));
    }
    // Counts newlines instead of using the last line parsed: three whole lines and half of a
    // fourth give 3.
    if (whole.size() != text.size()) {
        lastLine = static_cast<int>(std::count(whole.begin(), whole.end(), '\n'));
    }
    if (!ended || whole.size() != text.size()) {
        parsed.cut =
            ParsedReplay::Cut{lastLine, parsed.events.empty() ? 0 : parsed.events.back().at};
    }
    return parsed;
}

std::string cutShortText(std::string_view name, const ParsedReplay::Cut& cut) {
    return "replay " + shownInput(name, kShownPathLength) + " is cut short after line " +
           std::to_string(cut.line) + ": it plays to " + EventLog::seconds(cut.at) + " s";
}

}  // namespace pomelo::platform
