#pragma once
// What the compositor's answers leave for the host between its calls: events for the program, and
// windows whose changes wait for a buffer or a configure.

#include <deque>

#include "platform/forms/Host.h"

namespace platform {

struct HostQueue {
    std::deque<HostEvent> events;
    bool waiting = false;
};

} // namespace platform
