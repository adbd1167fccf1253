#pragma once
// What the SDL host asks of X11 beyond SDL: the frame that the window manager will put around a window,
// known before the window is mapped, so that the client area of a window of a given outer size is known
// when the window is created; the hints that make a modal window a dialog of its owner; the connection to
// wait on; and X errors about windows already destroyed kept from ending the program.

struct SDL_Window;

namespace platform {

struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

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

// Gives an X11 window its icon (_NET_WM_ICON) from 32-bit ARGB pixels, row by row in pieces, keeping no
// copy: SDL's own call keeps one for the window's life and builds the whole property at once. False
// where the window is not an X11 one.
bool SetX11Icon(SDL_Window* window, const unsigned int* argb, int width, int height);
// The file descriptor of the X connection of a window, to wait on for input; -1 where it is not an X11 window.
int X11ConnectionOf(SDL_Window* window);

// While a guard lives, an X error about a window that went through ForgetX11Window is ignored; every other X
// error reaches the handler that was in place before (Xlib's own prints it and ends the program). Made before
// SDL starts and ended after it has quit, so that SDL's own handler, which it takes down as it quits, hands
// on to this one, and the errors that arrive while SDL closes its connections are covered too.
class X11ErrorGuard {
public:
    X11ErrorGuard();
    ~X11ErrorGuard();
    X11ErrorGuard(const X11ErrorGuard&) = delete;
    X11ErrorGuard& operator=(const X11ErrorGuard&) = delete;

private:
    void* library_ = nullptr;
};

// To be called just before the window is destroyed.
void ForgetX11Window(SDL_Window* window);

} // namespace platform
