#pragma once
// What the SDL host asks of X11 beyond SDL: the frame that the window manager will put around a window,
// known before the window is mapped, so that the client area of a window of a given outer size is known
// when the window is created.

struct SDL_Window;

namespace platform {

struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The window manager's estimate of the frame of a window not yet mapped; false where the window is not an
// X11 one, no window manager runs, or it gives no estimate.
bool EstimateX11Frame(SDL_Window* window, FrameExtents& frame);

} // namespace platform
