#pragma once
// What the SDL host asks of X11 beyond SDL: the frame that the window manager will put around a window,
// known before the window is mapped, so that the client area of a window of a given outer size is known
// when the window is created; and the hints that make a modal window a dialog of its owner.

struct SDL_Window;

namespace platform {

struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The window manager's estimate of the frame of a window not yet mapped; false where the window is not an
// X11 one, no window manager runs, or it gives no estimate.
bool EstimateX11Frame(SDL_Window* window, FrameExtents& frame);

// Marks a window not yet mapped as a modal dialog of the window it is transient for: of the dialog type,
// and kept out of task bars and pagers. Nothing where the window is not an X11 one.
void MarkX11Dialog(SDL_Window* window);

// Gives an X11 window its icon (_NET_WM_ICON) from 32-bit ARGB pixels, row by row in pieces, keeping no
// copy: SDL's own call keeps one for the window's life and builds the whole property at once. False
// where the window is not an X11 one.
bool SetX11Icon(SDL_Window* window, const unsigned int* argb, int width, int height);

} // namespace platform
