#pragma once

// What a test (or a fuzzer) may see of a session that a front end may not: the runtime and the
// application behind it.

#include "platform/launch/Session.h"

namespace pomelo::platform {

struct SessionInternals {
    static Runtime& runtime(Session& session) { return session.runtime_; }
    static Application& application(Session& session) { return *session.application_; }
};

}  // namespace pomelo::platform
