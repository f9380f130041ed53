#pragma once

// The event log of a session (EventLog.h): the platform's lines (what was presented) and the
// application's own (AppInfo::attachLog: the game's events, and its state when a script or a
// replay asks).
//
// The session reaches the log only through this interface, and only a launcher that asks for a
// log makes one (logTo), so that a program that never does links none of it: neither the log's
// lines and the text of their numbers, nor the application's writer. The browser's plain build
// is such a program. A replay checks the game by its log, so a launcher that gives the session a
// replay gives it a log as well, even one that nobody reads.

#include <memory>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/LineSink.h"

namespace pomelo::platform {

class SessionLog {
  public:
    SessionLog() = default;
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;
    virtual ~SessionLog() = default;

    // Where the log goes; null when nobody reads it.
    virtual LineSink* out() const = 0;
    // What attaches the application's own lines; null for none.
    virtual ApplicationLogHook attachLog() const = 0;
    // Opens the log, once, as the application launches: its lines go to `to` (out(), or a
    // replay's digest on the way to it), stamped on `clock`.
    virtual EventLog& open(LineSink& to, const Clock& clock) = 0;
};

// A log written to `out` (null: nobody reads it), with the application's own lines that
// `attachLog` attaches.
std::unique_ptr<SessionLog> logTo(LineSink* out, ApplicationLogHook attachLog);

}  // namespace pomelo::platform
