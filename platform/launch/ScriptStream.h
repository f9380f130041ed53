#pragma once

// A script that arrives as its writer writes it, for a front end whose loop must not wait for
// it: the window, given a named pipe. The loop watches fd() with its other waits and takes what
// has arrived; the lines are those of LineStream, parsed as a script file's are.

#include <functional>
#include <memory>
#include <string>

#include "platform/launch/LineStream.h"
#include "platform/launch/Script.h"

namespace pomelo::platform {

class ScriptStream {
  public:
    enum class State { open, ended, failed };

    // Reads `fd`, which it owns and closes; `name` is the script's name in messages.
    ScriptStream(int fd, std::string name);
    ~ScriptStream();
    ScriptStream(const ScriptStream&) = delete;
    ScriptStream& operator=(const ScriptStream&) = delete;

    // What to watch for more of the script (poll's POLLIN); -1 once it has ended or failed,
    // when nothing more will come.
    int fd() const { return state_ == State::open ? fd_ : -1; }

    // Parses every whole line that has arrived and hands each command to `run`, without waiting
    // for more. The state after it: open while more may come; ended; failed, with error() set,
    // at a bad line or a read error (the commands before it were handed over).
    State takeArrived(const std::function<void(ScriptCommand)>& run);
    // "script line 3: unknown command 'jump'", "cannot read script 'fifo': Input/output error".
    const std::string& error() const { return error_; }

  private:
    int fd_;
    std::string name_;
    LineStream lines_;
    ScriptParser parser_;
    State state_ = State::open;
    std::string error_;
};

}  // namespace pomelo::platform
