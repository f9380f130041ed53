/*
 * Holds the sink and hook a launcher chose until the session asks for them, and owns the event log
 * that open() builds.
 */
#include "platform/launch/SessionLog.h"

#include <optional>

namespace pomelo::platform {

namespace {

class LogOfSession final : public SessionLog {
  public:
    LogOfSession(LineSink* to, ApplicationLogHook hook) : out_(to), attachLog_(hook) {}

    LineSink* out() const override { return out_; }
    ApplicationLogHook attachLog() const override { return attachLog_; }
    // The reference points into log_: it dies with this object, and a second call would destroy
    // the log returned first.
    EventLog& open(LineSink& out, const Clock& clock) override { return log_.emplace(out, clock); }

  private:
    LineSink* out_;
    ApplicationLogHook attachLog_;
    std::optional<EventLog> log_;
};

}  // namespace

std::unique_ptr<SessionLog> logTo(LineSink* out, ApplicationLogHook attachLog) {
    return std::make_unique<LogOfSession>(out, attachLog);
}

}  // namespace pomelo::platform
