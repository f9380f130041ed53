/*
 * Drains a line source that never blocks into script commands, until the input ends or the first
 * error closes the stream for good.
 */
#include "platform/launch/ScriptStream.h"

#include <unistd.h>

#include "platform/launch/Launch.h"

namespace pomelo::platform {

ScriptStream::ScriptStream(int fd, std::string name)
    : fd_(fd), name_(std::move(name)), lines_(fd, LineStream::Blocking::never) {}

ScriptStream::~ScriptStream() {
    ::close(fd_);
}

ScriptStream::State ScriptStream::takeArrived(const std::function<void(ScriptCommand)>& run) {
    // A break below leaves only the switch; the loop itself stops because state_ is no longer
    // open.
    for (TextLine line; state_ == State::open;) {
        switch (lines_.next(line)) {
            case LineStream::Status::line: {
                ScriptCommand command;
                ScriptError failure;
                // The parser is a member, so the waits add up over the whole stream and not just
                // over one call.
                if (!parser_.parse(line, command, failure)) {
                    error_ = "script " + failure.describe();
                    state_ = State::failed;
                    break;
                }
                run(std::move(command));
                break;
            }
            case LineStream::Status::waiting:
                return state_;
            case LineStream::Status::end:
                state_ = State::ended;
                break;
            // The commands handed to run before this stay with the caller.
            case LineStream::Status::failed:
                error_ = cannotReadScript(name_, lines_.error());
                state_ = State::failed;
                break;
        }
    }
    return state_;
}

}  // namespace pomelo::platform
