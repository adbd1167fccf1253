#pragma once
// One window of the program on the compositor. It keeps what it shows composed in the program's pixels;
// a presentation writes the changed rectangles into whichever of its two buffers the compositor has let
// go, with what that buffer missed since it was last shown, and damages only those. A desktop window is
// an xdg toplevel, with our title bar where the compositor draws none; a window with an owner and no
// border is a subsurface of its owner.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"
#include "platform/forms/Host.h"
#include "platform/wayland_host/Connection.h"
#include "platform/wayland_host/HostQueue.h"

namespace platform {

class Window {
public:
    Window(Connection& connection, HostQueue& queue, WindowId id, const WindowSpec& spec);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The surface at the outer size: our bar, where there is one, and the client area below it.
    void Fit();
    void Map(Window* owner);
    // `owner`: the window this one is a subsurface of, if it is one.
    void Unmap(Window* owner);
    // What changed goes to the compositor in a buffer it does not hold; with both held, it waits for one
    // to be let go (the queue's `waiting` has the host send it after the next read).
    void Send();
    void SetCaption(const std::string& caption);
    void SetParent(Window* owner);
    // Our bar drawn anew, its close button lit or not; sent with the next Send.
    void RedrawBar(bool closeLit);
    // Marks a rectangle of the surface (bar included) as changed.
    void Damage(const Rect& r);

    WindowId id = 0;
    WindowSpec spec;
    std::int32_t bar = 0; // rows of our own title bar above the client area
    Size client;
    Bitmap composed; // the whole surface in the program's pixels, bar included
    wl_surface* surface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_subsurface* subsurface = nullptr;
    bool shown = false;
    bool closeLit = false;

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        bool busy = false;       // the compositor holds it
        std::vector<Rect> stale; // what it misses of the window's picture, in the program's pixels
    };

    // Shown anew, the surface holds nothing: every buffer and the next presentation carry the whole picture.
    void Invalidate();
    void DropBuffers();
    bool MakeBuffers(int scale);

    static void SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial);
    // The size the compositor suggests is not taken: the program's windows keep the size it gave them.
    static void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
    static void ToplevelClose(void* data, xdg_toplevel*);
    static void BufferRelease(void* data, wl_buffer* buffer);
    static constexpr xdg_surface_listener kXdgSurface{SurfaceConfigure};
    static constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr, nullptr};
    static constexpr wl_buffer_listener kBuffer{BufferRelease};

    Connection& connection_;
    HostQueue& queue_;
    xdg_surface* xdg_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    bool configured_ = false;  // it may take a buffer
    std::vector<Rect> unsent_; // changed since the last buffer went to the compositor
    Buffer buffers_[2];
    int next_ = 0; // the buffer tried first
    int bufferScale_ = 1;
    Size bufferSize_; // of both buffers, in buffer pixels
    int poolFd_ = -1;
    void* pool_ = nullptr;
    std::size_t poolSize_ = 0;
};

// The host's windows by id; a window's address stays while it lives.
using Windows = std::map<WindowId, Window>;

} // namespace platform
