/*
 * Keeps one surface's picture in `composed` and carries its changes to the compositor through two
 * shared-memory buffers. Changed rectangles gather in `unsent_` until Send copies them into a
 * buffer that is not busy, first making up what that buffer missed, and commits it. Map gives the
 * surface its role and Unmap takes it away, and Unmap must come before destruction. A desktop
 * window may take no buffer until SurfaceConfigure has run; a subsurface may at once.
 * SurfaceConfigure and BufferRelease do not send: they set the queue's `waiting`, and the host
 * then calls Send.
 */
#include "platform/wayland_host/Window.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/forms/ScaledFrame.h"
#include "platform/wayland_host/SharedMemory.h"
#include "platform/wayland_host/TitleBar.h"

namespace platform {

namespace {

constexpr const char* kAppId = "es.ascuera.Ascuera";

Rect Bounding(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A few rectangles, their bounding box once they are many.
void AddRect(std::vector<Rect>& rects, const Rect& r) {
    if (IsEmpty(r)) return;
    constexpr std::size_t most = 8;
    // The ninth rectangle is folded with the eight before it into one box. The box may cover
    // unchanged pixels, which costs copying but stays right, since `composed` holds the whole
    // picture.
    if (rects.size() >= most) {
        Rect all = r;
        for (const Rect& o : rects) all = Bounding(all, o);
        rects.assign(1, all);
        return;
    }
    rects.push_back(r);
}

} // namespace

Window::Window(Connection& connection, HostQueue& queue, WindowId windowId, const WindowSpec& windowSpec)
    : id(windowId), spec(windowSpec), connection_(connection), queue_(queue) {
    bar = !spec.borderless && !connection_.DecorationManager() ? kTitleBarHeight : 0;
    surface = wl_compositor_create_surface(connection_.Compositor());
    if (!surface) CompositorLost();
    wl_surface_set_user_data(surface, this);
    Fit();
}

Window::~Window() {
    DropBuffers();
    wl_surface_destroy(surface);
}

void Window::Damage(const Rect& r) { AddRect(unsent_, r); }

void Window::RedrawBar(bool lit) {
    closeLit = lit;
    DrawTitleBar(composed, spec.caption, lit);
    Damage({0, 0, composed.Width(), bar});
}

void Window::SetCaption(const std::string& caption) {
    spec.caption = caption;
    if (toplevel) xdg_toplevel_set_title(toplevel, caption.c_str());
    if (bar) {
        RedrawBar(closeLit);
        Send();
    }
}

void Window::SetParent(Window* owner) {
    if (toplevel && !spec.borderless && owner && owner->toplevel) xdg_toplevel_set_parent(toplevel, owner->toplevel);
}

void Window::Fit() {
    // At least one client row remains below the bar: with a bar of 24, an outer height of 10
    // becomes 25 and the client area gets 1.
    const std::int32_t width = std::max(1, spec.outerWidth), height = std::max(bar + 1, spec.outerHeight);
    client = {width, height - bar};
    if (composed.Width() != width || composed.Height() != height) {
        composed.Resize(width, height);
        if (bar) DrawTitleBar(composed, spec.caption, closeLit);
        // Older rectangles may lie outside the new size, so the whole surface replaces them. The
        // buffers keep the old size until the next Send, where MakeBuffers notices.
        unsent_.assign(1, Rect{0, 0, width, height});
    }
    if (toplevel) {
        xdg_toplevel_set_min_size(toplevel, width, height);
        xdg_toplevel_set_max_size(toplevel, width, height);
    }
}

// A window with an owner and no border is part of its owner's surface, centred over its client area:
// only there does every compositor put it where the program asks. The others are desktop windows.
void Window::Map(Window* owner) {
    shown = true;
    const int scale = connection_.Scale();
    if (owner && spec.borderless && connection_.Subcompositor()) {
        subsurface = wl_subcompositor_get_subsurface(connection_.Subcompositor(), surface, owner->surface);
        // Relative to the owner's surface, whose top rows are its bar. A 300x200 window over a
        // 400x300 client area under a bar of 24 goes to x = 50, y = 24 + 50 = 74.
        wl_subsurface_set_position(subsurface,
                                   (owner->client.width - composed.Width()) / 2,
                                   owner->bar + (owner->client.height - composed.Height()) / 2);
        wl_subsurface_place_above(subsurface, owner->surface);
        wl_subsurface_set_desync(subsurface);
        // A subsurface gets no configure event, so nothing else would let Send through.
        configured_ = true;
        wl_surface_set_buffer_scale(surface, scale);
        Invalidate();
        Send();
        wl_surface_commit(owner->surface); // the place is the owner's state
        return;
    }
    xdg_ = xdg_wm_base_get_xdg_surface(connection_.WmBase(), surface);
    xdg_surface_add_listener(xdg_, &kXdgSurface, this);
    toplevel = xdg_surface_get_toplevel(xdg_);
    xdg_toplevel_add_listener(toplevel, &kToplevel, this);
    xdg_toplevel_set_title(toplevel, spec.caption.c_str());
    xdg_toplevel_set_app_id(toplevel, kAppId);
    if (owner && owner->toplevel) xdg_toplevel_set_parent(toplevel, owner->toplevel);
    if (connection_.DecorationManager() && !spec.borderless) {
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(connection_.DecorationManager(), toplevel);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    // Called again because the size limits can only be told to a toplevel, and the constructor had
    // none.
    Fit();
    wl_surface_set_buffer_scale(surface, scale);
    Invalidate();
    wl_surface_commit(surface); // no buffer before the first configure
}

void Window::Unmap(Window* owner) {
    shown = false;
    configured_ = false;
    // Decoration, toplevel, xdg surface: xdg-shell wants each destroyed before the one it was made
    // from. The pointers are cleared so that destroying a window already hidden, which unmaps it
    // twice, frees nothing twice.
    if (subsurface) wl_subsurface_destroy(subsurface);
    subsurface = nullptr;
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    decoration_ = nullptr;
    if (toplevel) xdg_toplevel_destroy(toplevel);
    toplevel = nullptr;
    if (xdg_) xdg_surface_destroy(xdg_);
    xdg_ = nullptr;
    // An xdg surface may not be made for a surface that still has a buffer, so a later Map depends
    // on this.
    wl_surface_attach(surface, nullptr, 0, 0);
    wl_surface_commit(surface);
    if (owner) wl_surface_commit(owner->surface);
}

void Window::Invalidate() {
    const Rect all{0, 0, composed.Width(), composed.Height()};
    unsent_.assign(1, all);
    for (Buffer& b : buffers_) b.stale.assign(1, all);
}

void Window::DropBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        b = Buffer{};
    }
    if (pool_) munmap(pool_, poolSize_);
    if (poolFd_ >= 0) close(poolFd_);
    pool_ = nullptr;
    poolFd_ = -1;
    poolSize_ = 0;
    bufferSize_ = {};
}

bool Window::MakeBuffers(int scale) {
    const Size size{composed.Width() * scale, composed.Height() * scale};
    if (buffers_[0].buffer && size.width == bufferSize_.width && size.height == bufferSize_.height &&
        scale == bufferScale_)
        return true;
    DropBuffers();
    const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
    const std::size_t one = stride * static_cast<std::size_t>(size.height);
    // Both buffers share one pool, the second starting at `one`. A 300x200 window at scale 2 needs
    // 600 * 4 = 2400 bytes a row, 960000 a buffer and 1920000 in all.
    pool_ = MapShared(2 * one, poolFd_);
    if (!pool_) return false;
    poolSize_ = 2 * one;
    wl_shm_pool* pool = wl_shm_create_pool(connection_.Shm(), poolFd_, static_cast<std::int32_t>(poolSize_));
    for (int i = 0; i < 2; ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool,
                                             static_cast<std::int32_t>(i * one),
                                             size.width,
                                             size.height,
                                             static_cast<std::int32_t>(stride),
                                             WL_SHM_FORMAT_XRGB8888);
        b.pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pool_) + i * one);
        b.stale.assign(1, Rect{0, 0, composed.Width(), composed.Height()});
        wl_buffer_add_listener(b.buffer, &kBuffer, this);
    }
    wl_shm_pool_destroy(pool);
    bufferSize_ = size;
    bufferScale_ = scale;
    return true;
}

void Window::Send() {
    if (!shown || !configured_ || unsent_.empty()) {
        connection_.Flush();
        return;
    }
    const int scale = connection_.Scale();
    // Asked before MakeBuffers, which overwrites both. A change of size alone is not seen here,
    // but Fit has then marked the whole surface already.
    const bool fresh = bufferScale_ != scale || !buffers_[0].buffer;
    if (!MakeBuffers(scale)) return;
    // New buffers, at a new scale perhaps: the whole surface is shown anew.
    if (fresh) unsent_.assign(1, Rect{0, 0, composed.Width(), composed.Height()});
    int pick = -1;
    for (int i = 0; i < 2 && pick < 0; ++i)
        if (!buffers_[(next_ + i) % 2].busy) pick = (next_ + i) % 2;
    if (pick < 0) {
        queue_.waiting = true;
        return;
    }
    Buffer& b = buffers_[pick];
    Buffer& other = buffers_[1 - pick];
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(bufferSize_.width) * 4;
    // Opaque in the unused byte too: a compositor that copies the pixels as they are (weston's software
    // renderer) would otherwise hand a screenshot a transparent window.
    constexpr std::uint32_t opaque = 0xFF000000u;
    // These pixels are brought up to date but not damaged, since the surface already shows them
    // from the other buffer.
    for (const Rect& r : b.stale) CopyScaled(composed, r, scale, b.pixels, pitch, opaque);
    for (const Rect& r : unsent_) {
        CopyScaled(composed, r, scale, b.pixels, pitch, opaque);
        // If A went out in buffer 0 and B now goes in buffer 1, buffer 1 gets A from its stale
        // list and then B, and buffer 0 is left owing B.
        AddRect(other.stale, r);
        const Rect s = ScaleRect(r, scale);
        wl_surface_damage_buffer(surface, s.left, s.top, s.right - s.left, s.bottom - s.top);
    }
    b.stale.clear();
    unsent_.clear();
    wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, b.buffer, 0, 0);
    wl_surface_commit(surface);
    b.busy = true;
    next_ = 1 - pick;
    connection_.Flush();
}

void Window::SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
    auto* w = static_cast<Window*>(data);
    xdg_surface_ack_configure(xdg, serial);
    if (!w->configured_) {
        w->configured_ = true;
        // Send does nothing without a changed rectangle, and the window appears only with its
        // first buffer.
        if (w->unsent_.empty()) w->Damage({0, 0, w->composed.Width(), w->composed.Height()});
    }
    // Sent after the dispatch, by the host.
    if (!w->unsent_.empty()) w->queue_.waiting = true;
}

void Window::ToplevelClose(void* data, xdg_toplevel*) {
    auto* w = static_cast<Window*>(data);
    // Only a request: the window stays mapped until the program hides or destroys it.
    HostEvent e;
    e.kind = HostEvent::Kind::CloseRequest;
    e.window = w->id;
    w->queue_.events.push_back(e);
}

void Window::BufferRelease(void* data, wl_buffer* buffer) {
    auto* w = static_cast<Window*>(data);
    for (Buffer& b : w->buffers_)
        if (b.buffer == buffer) b.busy = false;
    // Send may have found both buffers busy and left its rectangles in `unsent_`; this has it
    // tried again.
    w->queue_.waiting = true;
}

} // namespace platform
