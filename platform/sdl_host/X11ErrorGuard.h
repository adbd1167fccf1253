#pragma once
// X errors about windows already destroyed kept from ending the program, and every other one said in a line.

struct SDL_Window;

namespace platform {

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

    // The connection of the message box's watcher, or null: its errors are about other clients' windows that
    // went while it looked at them, and are no fault.
    static void IgnoreErrorsOf(const void* connection);

private:
    void* library_ = nullptr;
};

// To be called just before the window is destroyed.
void ForgetX11Window(SDL_Window* window);

} // namespace platform
