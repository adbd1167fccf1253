#pragma once
// The desktop host on a Wayland compositor, of our own: xdg-shell windows presented from two shared-memory
// buffers each, only where they changed, at the output's integer scale; input from the compositor's seat;
// pointer shapes from the desktop's theme; sound through the SDL host's audio. No OpenGL library is loaded.
// The title bar is the compositor's where it draws one (server-side decorations), else ours.

#include <memory>

#include "platform/forms/Host.h"

namespace platform {

// Throws NoDisplayError where no compositor answers or it lacks what a window needs.
std::unique_ptr<Host> CreateWaylandHost();

} // namespace platform
