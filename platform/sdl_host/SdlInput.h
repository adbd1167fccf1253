#pragma once
// SDL's input events in the host's terms: buttons, keys in the window's keyboard layout, modifiers, and
// pointer positions in the program's pixels.

#include <cstdint>
#include <optional>

#include "platform/forms/Host.h"

union SDL_Event;

namespace platform {

// The SDL window an input event is for; 0 for an event that is not input.
std::uint32_t SdlWindowOfInput(const SDL_Event& event);

// The host's event for a press, release or move of the pointer or a key, its window left to the caller;
// nothing for a button or key that the host does not report, or an event that is not input. `scale`: the
// screen pixels of one of the program's.
std::optional<HostEvent> InputEventOf(const SDL_Event& event, int scale);

} // namespace platform
