/*
 * Builds each event as one JSON object and hands it to the sink as a single line. event() starts a
 * Line, the add() overloads turn their values into JSON text and append them through addRaw(), and
 * write() puts the common fields in front and sends the result. Nothing reaches the sink until
 * write() runs, so a chain must end with it.
 */
#include "platform/EventLog.h"

#include "platform/NumberText.h"
#include "platform/ViewController.h"

namespace pomelo::platform {

EventLog::Line::Line(EventLog& log, std::string_view event) : log_(log), event_(event) {}

EventLog::Line& EventLog::Line::add(std::string_view key, std::string_view value) {
    return addRaw(key, quoted(value));
}

EventLog::Line& EventLog::Line::add(std::string_view key, std::int64_t value) {
    return addRaw(key, std::to_string(value));
}

EventLog::Line& EventLog::Line::add(std::string_view key, float value) {
    return addRaw(key, number(value));
}

EventLog::Line& EventLog::Line::add(std::string_view key, bool value) {
    return addRaw(key, value ? "true" : "false");
}

EventLog::Line& EventLog::Line::addRaw(std::string_view key, std::string_view json) {
    // The leading comma is always right because write() places fields_ after the screen field.
    fields_ += ',';
    fields_ += quoted(key);
    fields_ += ':';
    fields_ += json;
    return *this;
}

void EventLog::Line::write() {
    // Clock and screen are read here, not when the Line was made. Without a window or a top
    // controller, screen stays empty and is written as "".
    std::string_view screen;
    if (log_.window_) {
        if (const ViewController* top = log_.window_->topViewController())
            screen = top->className();
    }
    std::string line = "{\"event\":";
    line += quoted(event_);
    line += ",\"time\":";
    line += seconds(log_.clock_.now());
    line += ",\"screen\":";
    line += quoted(screen);
    line += fields_;
    line += '}';
    log_.out_.writeLine(line);
}

void EventLog::didPresent(const ViewController& presented) {
    event("present").add("controller", presented.className()).write();
}

void EventLog::didDismiss(const ViewController& dismissed) {
    event("dismiss").add("controller", dismissed.className()).write();
}

std::string EventLog::quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xf];
                    out += kHex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string EventLog::number(float value) {
    return shortestText(value);
}

std::string EventLog::seconds(Nanoseconds ns) {
    const bool negative = ns < 0;
    const auto magnitude = static_cast<std::uint64_t>(negative ? -ns : ns);
    std::string out = (negative ? "-" : "") + std::to_string(magnitude / kNanosecondsPerSecond);
    std::string fraction = std::to_string(magnitude % kNanosecondsPerSecond);
    // Puts back the leading zeros to_string drops: 1050000000 ns leaves 50000000, padded to
    // 050000000 and trimmed to give 1.05. A whole second ends up without a point.
    fraction.insert(0, 9 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace pomelo::platform
