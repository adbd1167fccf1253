#pragma once
// The host of a desktop program, chosen once at start from what the session's display servers offer and
// what the user asked for in SDL_VIDEODRIVER: our Wayland host, or the SDL host on X11.

#include <memory>

#include "platform/forms/Host.h"

namespace platform {

// Throws NoDisplayError (one line for the user) where no display can be used.
std::unique_ptr<Host> CreateDesktopHost();

} // namespace platform
