#pragma once
// Frames of a window on a Wayland compositor, in shared-memory buffers of the host's own attached to the
// window's surface at the desktop's scale. SDL's own way to the screen there goes through OpenGL, which
// costs a game of this size more memory and start-up time than all the rest of it.

#include <memory>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"

struct SDL_Window;

namespace platform {

struct DisplayOffer;

// Asks the compositor that the environment names, on a connection of its own that is closed again, what
// it offers; fills in the Wayland part of the offer.
void AskWayland(DisplayOffer& offer);

// Whether the connection of a Wayland window has failed: the compositor has gone. False for any other window.
bool WaylandConnectionLost(SDL_Window* window);

class WaylandSurface {
public:
    // nullptr where the window is not a Wayland one or the compositor offers no shared memory.
    static std::unique_ptr<WaylandSurface> For(SDL_Window* window);
    ~WaylandSurface();
    WaylandSurface(const WaylandSurface&) = delete;
    WaylandSurface& operator=(const WaylandSurface&) = delete;

    // Shows the frame, every pixel a square of `scale` buffer pixels; `changed` is the part that differs
    // from the frame presented before.
    void Present(const Bitmap& frame, Rect changed, int scale);

    struct Impl;

private:
    explicit WaylandSurface(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
