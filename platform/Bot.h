#pragma once

// A bot: something that plays and is not a person (a learning agent, say). It plays as a person
// would, through what the window shows and the inputs a person has: it looks at the shown
// screen when it asks to, presses the shown buttons of the top screen (the session presses what
// it names, as for a script, so that a recording has each press), and tilts the device (its
// TiltSource, read by the shared accelerometer when an update is due). The application provides
// one through AppInfo; the session of any front end runs it until the person takes over.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Accelerometer.h"
#include "platform/Time.h"

namespace pomelo::platform {

class Window;

class Bot {
  public:
    virtual ~Bot() = default;

    // The tilt the bot gives. It may look at `window` (see look()) when it is read.
    virtual TiltSource& tilt() = 0;

    // What a look decided.
    struct Look {
        std::string press;  // the action of the shown button to press now; empty for none
        Nanoseconds next;   // when it next wants to look, later than the look
    };
    // Looks at the key window at `now`.
    virtual Look look(const Window& window, Nanoseconds now) = 0;
};

// Makes the bot that `choice` names (the value of --autoplay, empty for the default), its own
// random numbers following `seed`, or returns null with `error` set to why the choice is not
// one ("'fast' is not a level: ...").
using BotFactory = std::unique_ptr<Bot> (*)(std::string_view choice, std::uint64_t seed,
                                            std::string& error);

}  // namespace pomelo::platform
