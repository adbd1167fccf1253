#pragma once
// The scale at which the desktop of an SDL window draws (1, 2, 3 ...): under X11 what the toolkits read
// (GDK_SCALE, the Xft.dpi resource), under Wayland the output's own pixels over the logical ones that
// the compositor lays windows out in. Fractions count by their integer part.

struct SDL_Window;

namespace platform {

int DesktopScaleOf(SDL_Window* window);

} // namespace platform
