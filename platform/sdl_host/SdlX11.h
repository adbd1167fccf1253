#pragma once
// What the SDL host asks of X11 beyond SDL: the frame that the window manager will put around a window,
// known before the window is mapped, so that the client area of a window of a given outer size is known
// when the window is created; the hints that make a modal window a dialog of its owner; the connection to
// wait on; and X errors about windows already destroyed kept from ending the program.

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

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

// Gives an X11 window its icon (_NET_WM_ICON) from 32-bit ARGB pixels in one request, so that a window
// manager never reads half of it; the copy it is built in is let go at once, where SDL's own call keeps
// one for the window's life. False where the window is not an X11 one.
bool SetX11Icon(SDL_Window* window, const unsigned int* argb, int width, int height);
// Whether the X server that DISPLAY names accepts a connection, asked before SDL starts.
bool X11Answers();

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

// Sends parts of an X11 window's surface to the window in the request itself (XPutImage): the pixels may
// change as soon as the call returns and nothing waits for the server. SDL's own update sends them through
// shared memory and then waits for the server's answer to an XSync, which wakes the process a second time
// for every frame. Made for one window and its surface; made again when either changes.
class X11Presenter {
public:
    // Null where the window is not an X11 one or its surface is not laid out as the window's pixels.
    static std::unique_ptr<X11Presenter> For(SDL_Window* window, SDL_Surface* surface);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Whether it was made for this window and this very surface: same object, pixels and layout.
    bool Serves(const SDL_Window* window, const SDL_Surface* surface) const;
    void Present(const SDL_Rect* rects, int count);

private:
    struct Calls;
    X11Presenter() = default;
    SDL_Window* window_ = nullptr;
    const SDL_Surface* surface_ = nullptr;
    const void* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    std::unique_ptr<Calls> x_;
};

// While it lives, watches for the X11 message box titled `caption` that this thread is about to show: SDL's
// box has a connection of its own and waits for ever for an answer, even to a box that was never shown.
// Asks again for the box to be mapped while it is not shown, and after `seconds` without it being shown
// closes it unanswered, saying so on standard error. Nothing where the video driver is not X11.
class X11MessageBoxWatch {
public:
    X11MessageBoxWatch(const std::string& caption, int seconds);
    ~X11MessageBoxWatch();
    X11MessageBoxWatch(const X11MessageBoxWatch&) = delete;
    X11MessageBoxWatch& operator=(const X11MessageBoxWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
