#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace platform {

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

} // namespace platform
