#pragma once
// What the SDL host asks of X11 about its windows beyond SDL: the frame that the window manager will put
// around a window, known before the window is mapped, so that the client area of a window of a given outer
// size is known when the window is created; the map that a starting window manager may drop; the hints that
// make a modal window a dialog of its owner; the icon in one request; and the connection to wait on.

#include "platform/sdl_host/FrameExtents.h"

struct SDL_Window;

namespace platform {

// The window manager's estimate of the frame of a window not yet mapped; false where the window is not an
// X11 one, no window manager runs, or it gives no estimate.
bool EstimateX11Frame(SDL_Window* window, FrameExtents& frame);

// Has the window mapped, asking the window manager again while it does not answer, for up to 5 s: SDL 2.26
// waits for ever for the map of a window it shows, and a window manager that is still starting can drop the
// request. False when the window is still not mapped (SDL must not be asked to show it then: the window
// manager's late answer reaches SDL as the window being shown); true where the window is not an X11 one.
bool MapX11Window(SDL_Window* window);

// Marks a window not yet mapped as a modal dialog of the window it is transient for: of the dialog type,
// and kept out of task bars and pagers. Nothing where the window is not an X11 one.
void MarkX11Dialog(SDL_Window* window);

// Gives an X11 window its icon (_NET_WM_ICON) from 32-bit ARGB pixels in one request, so that a window
// manager never reads half of it; the copy it is built in is let go at once, where SDL's own call keeps
// one for the window's life. False where the window is not an X11 one.
bool SetX11Icon(SDL_Window* window, const unsigned int* argb, int width, int height);
// Whether the X server that DISPLAY names accepts a connection, asked before SDL starts.
bool X11Answers();

// The scale at which the desktop draws (1, 2, 3 ...): what the toolkits read, GDK_SCALE and the Xft.dpi
// resource, fractions counted by their integer part; 1 where the window is not an X11 one.
int X11DesktopScaleOf(SDL_Window* window);

// The file descriptor of the X connection of a window, to wait on for input; -1 where it is not an X11 window.
int X11ConnectionOf(SDL_Window* window);

} // namespace platform
