#pragma once
// The outputs of the display systems that SDL runs windows on, one file each; WindowOutput::For chooses.

#include <memory>

#include "platform/sdl_host/WindowOutput.h"

namespace platform {

std::unique_ptr<WindowOutput> X11OutputFor(SDL_Window* window);
std::unique_ptr<WindowOutput> WaylandOutputFor(SDL_Window* window, WindowOutput::Shared& shared);

} // namespace platform
