#pragma once

// Writes what happens as JSON lines: one object per line, starting with "event", "time" (seconds
// since launch on the run loop's clock) and "screen" (the class name of the top screen once the
// event has happened), then the event's own fields in the order they were added.
//
//     log.event("present").add("controller", "SecondView").write();

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/LineSink.h"
#include "platform/Window.h"

namespace pomelo::platform {

class EventLog : public NavigationObserver {
  public:
    class Line {
      public:
        Line& add(std::string_view key, std::string_view value);
        Line& add(std::string_view key, const char* value) {
            return add(key, std::string_view(value));
        }
        Line& add(std::string_view key, std::int64_t value);
        Line& add(std::string_view key, int value) { return add(key, std::int64_t{value}); }
        Line& add(std::string_view key, float value);
        Line& add(std::string_view key, bool value);
        // Adds a value that is already JSON text, such as a nested object.
        Line& addRaw(std::string_view key, std::string_view json);
        void write();

      private:
        friend class EventLog;
        Line(EventLog& log, std::string_view event);
        EventLog& log_;
        std::string event_;
        std::string fields_;
    };

    EventLog(LineSink& out, const Clock& clock) : out_(out), clock_(clock) {}

    // The window whose top screen names the "screen" of each line.
    void setWindow(const Window* window) { window_ = window; }
    Line event(std::string_view name) { return Line(*this, name); }

    void didPresent(const ViewController& presented) override;
    void didDismiss(const ViewController& dismissed) override;

    static std::string quoted(std::string_view text);
    // The shortest decimal text that reads back as the same float.
    static std::string number(float value);
    // Seconds with up to nine decimals and no trailing zeros: exact for whole nanoseconds.
    static std::string seconds(Nanoseconds ns);

  private:
    LineSink& out_;
    const Clock& clock_;
    const Window* window_ = nullptr;
};

}  // namespace pomelo::platform
