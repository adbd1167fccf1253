#pragma once
// The desktop host over SDL2: real windows presented through their window surfaces, input, timers from
// the event loop, audio through one device opened only while sounds play, pointer shapes.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/forms/Host.h"

namespace platform {

// Raised when no window can be opened (no display); what() is one line in Spanish for the user.
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<Host> CreateSdlHost(); // throws NoDisplayError

} // namespace platform
