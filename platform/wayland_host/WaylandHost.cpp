// The Wayland host. One connection, read only while the program waits for input: requests go out at once,
// events are dispatched into a queue of host events. Each window keeps what it shows composed in the
// program's pixels; a presentation writes the changed rectangles into whichever of its two buffers the
// compositor has let go, with what that buffer missed since it was last shown, and damages only those.

#include "platform/wayland_host/WaylandHost.h"

#include <SDL_hints.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/ScaledFrame.h"
#include "platform/sdl_host/SdlAudio.h"
#include "platform/sdl_host/SdlHost.h"
#include "platform/wayland_host/TitleBar.h"
#include "xdg-decoration.h"
#include "xdg-shell.h"

namespace platform {

namespace {

constexpr const char* kNoWindow = "No se puede abrir una ventana: ";
constexpr const char* kAppId = "es.ascuera.Ascuera";

[[noreturn]] void CompositorLost() {
    std::fputs("ascuera: se perdió la conexión con el compositor de Wayland\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

Rect Bounding(const Rect& a, const Rect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A few rectangles, their bounding box once they are many.
void AddRect(std::vector<Rect>& rects, const Rect& r) {
    if (IsEmpty(r)) return;
    constexpr std::size_t most = 8;
    if (rects.size() >= most) {
        Rect all = r;
        for (const Rect& o : rects) all = Bounding(all, o);
        rects.assign(1, all);
        return;
    }
    rects.push_back(r);
}

// A shared-memory file of the given size, mapped; nullptr where the system gives none.
void* MapShared(std::size_t size, int& fd) {
    fd = memfd_create("ascuera", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        fd = -1;
        return nullptr;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        close(fd);
        fd = -1;
        return nullptr;
    }
    return map;
}

std::int16_t KeyOf(xkb_keysym_t sym) {
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return static_cast<std::int16_t>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z) return static_cast<std::int16_t>(sym);
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<std::int16_t>(sym);
    switch (sym) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return keys::Return;
    case XKB_KEY_Escape: return keys::Escape;
    case XKB_KEY_space: return keys::Space;
    case XKB_KEY_Page_Up: return keys::PageUp;
    case XKB_KEY_Page_Down: return keys::PageDown;
    case XKB_KEY_End: return keys::End;
    case XKB_KEY_Home: return keys::Home;
    case XKB_KEY_Left: return keys::Left;
    case XKB_KEY_Up: return keys::Up;
    case XKB_KEY_Right: return keys::Right;
    case XKB_KEY_Down: return keys::Down;
    default: return 0;
    }
}

std::int16_t ButtonOf(std::uint32_t code) {
    switch (code) {
    case BTN_LEFT: return 1;
    case BTN_RIGHT: return 2;
    case BTN_MIDDLE: return 4;
    default: return 0;
    }
}

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    bool busy = false;       // the compositor holds it
    std::vector<Rect> stale; // what it misses of the window's picture, in the program's pixels
};

struct Window {
    WindowId id = 0;
    WindowSpec spec;
    std::int32_t bar = 0; // rows of our own title bar above the client area
    Size client;
    Bitmap composed; // the whole surface in the program's pixels, bar included
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    wl_subsurface* subsurface = nullptr;
    bool shown = false;
    bool configured = false;  // it may take a buffer
    std::vector<Rect> unsent; // changed since the last buffer went to the compositor
    Buffer buffers[2];
    int next = 0; // the buffer tried first
    int bufferScale = 1;
    Size bufferSize; // of both buffers, in buffer pixels
    int poolFd = -1;
    void* pool = nullptr;
    std::size_t poolSize = 0;
    bool closeLit = false;
};

class WaylandHost final : public Host {
public:
    WaylandHost() {
        display_ = wl_display_connect(nullptr);
        if (!display_) throw NoDisplayError(std::string(kNoWindow) + "el compositor de Wayland no contesta");
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kRegistry, this);
        if (wl_display_roundtrip(display_) < 0) Fail("el compositor de Wayland no contesta");
        if (!compositor_ || !shm_ || !wmBase_) Fail("el compositor de Wayland no ofrece ventanas de escritorio");
        // The outputs' scales and the seat's devices come in answers to the binds.
        if (wl_display_roundtrip(display_) < 0) Fail("el compositor de Wayland no contesta");
        xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        // SDL serves the sound only; left to itself its start would take Ctrl+C and SIGTERM from the program.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audio_ = std::make_unique<SdlAudio>();
    }

    ~WaylandHost() override {
        if (audio_) audio_->Shutdown();
        audio_.reset();
        while (!windows_.empty()) DestroyWindow(windows_.begin()->first);
        if (cursorSurface_) wl_surface_destroy(cursorSurface_);
        DropCustomCursor();
        if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
        if (keyState_) xkb_state_unref(keyState_);
        if (keymap_) xkb_keymap_unref(keymap_);
        if (xkb_) xkb_context_unref(xkb_);
        if (pointer_) wl_pointer_destroy(pointer_);
        if (keyboard_) wl_keyboard_destroy(keyboard_);
        if (seat_) wl_seat_destroy(seat_);
        for (Output& o : outputs_) wl_output_destroy(o.output);
        if (decorationManager_) zxdg_decoration_manager_v1_destroy(decorationManager_);
        if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
        if (wmBase_) xdg_wm_base_destroy(wmBase_);
        if (shm_) wl_shm_destroy(shm_);
        if (compositor_) wl_compositor_destroy(compositor_);
        if (registry_) wl_registry_destroy(registry_);
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }

    WindowId CreateWindow(const WindowSpec& spec) override {
        const WindowId id = nextId_++;
        Window& w = windows_[id];
        w.id = id;
        w.spec = spec;
        w.bar = OwnBar(spec) ? kTitleBarHeight : 0;
        w.surface = wl_compositor_create_surface(compositor_);
        if (!w.surface) CompositorLost();
        wl_surface_set_user_data(w.surface, &w);
        Fit(w);
        return id;
    }

    void DestroyWindow(WindowId id) override {
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        Window& w = it->second;
        for (auto& [other, o] : windows_)
            if (o.spec.owner == id && o.subsurface) Unmap(o); // a part of this surface goes with it
        Unmap(w);
        DropBuffers(w);
        wl_surface_destroy(w.surface);
        if (pointerOn_ == &w) pointerOn_ = nullptr;
        if (keysOn_ == &w) {
            keysOn_ = nullptr;
            repeatKey_ = 0;
        }
        for (auto& [button, on] : pressedOn_)
            if (on == id) on = 0;
        windows_.erase(it);
        Flush();
    }

    void SetOuterSize(WindowId id, std::int32_t width, std::int32_t height) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.outerWidth = width;
        w->spec.outerHeight = height;
        Fit(*w);
        HostEvent e;
        e.kind = HostEvent::Kind::Expose;
        e.window = id;
        events_.push_back(e);
    }

    Size ClientSize(WindowId id) override {
        Window* w = Find(id);
        return w ? w->client : Size{};
    }

    void ShowWindow(WindowId id, bool visible) override {
        Window* w = Find(id);
        if (!w || w->shown == visible) return;
        if (visible) {
            Map(*w);
        } else {
            Unmap(*w);
        }
        Flush();
    }

    void SetCaption(WindowId id, const std::string& caption) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.caption = caption;
        if (w->toplevel) xdg_toplevel_set_title(w->toplevel, caption.c_str());
        if (w->bar) {
            DrawTitleBar(w->composed, caption, w->closeLit);
            AddRect(w->unsent, {0, 0, w->composed.Width(), w->bar});
            Send(*w);
        }
    }

    void SetOwner(WindowId id, WindowId owner) override {
        Window* w = Find(id);
        if (!w) return;
        w->spec.owner = owner;
        if (w->toplevel && !w->spec.borderless)
            if (Window* o = Find(owner); o && o->toplevel) xdg_toplevel_set_parent(w->toplevel, o->toplevel);
    }

    using Host::Present;

    void Present(WindowId id, const Frame& frame, std::span<const Rect> changed) override {
        Window* w = Find(id);
        if (!w) return;
        const Size size = frame.size();
        const Rect reach{0, 0, std::min(size.width, w->client.width), std::min(size.height, w->client.height)};
        auto* rows = reinterpret_cast<std::uint8_t*>(w->composed.Row(w->bar).data());
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(w->composed.Width()) * 4;
        for (const Rect& r : changed) {
            const Rect c = Intersection(r, reach);
            if (IsEmpty(c)) continue;
            ComposeFrame(frame, c, rows, pitch);
            AddRect(w->unsent, {c.left, c.top + w->bar, c.right, c.bottom + w->bar});
        }
        Send(*w);
    }

    // The compositor keeps the pointer with the surface a button was pressed on until it is released.
    void CaptureMouse(WindowId, bool) override {}

    std::optional<HostEvent> WaitEvent(std::optional<std::uint64_t> deadlineMs) override {
        for (bool looked = false;; looked = true) {
            if (!events_.empty()) {
                HostEvent e = events_.front();
                events_.pop_front();
                return e;
            }
            const std::uint64_t now = NowMs();
            if (repeatKey_ && now >= repeatAt_) {
                repeatAt_ = now + repeatEveryMs_;
                KeyEvent(repeatKey_, true, true);
                continue;
            }
            std::optional<std::uint64_t> until = deadlineMs;
            if (repeatKey_) until = until ? std::min(*until, repeatAt_) : repeatAt_;
            if (deadlineMs && now >= *deadlineMs && looked) return std::nullopt;
            int timeout = -1;
            if (until) timeout = static_cast<int>(std::min<std::uint64_t>(*until > now ? *until - now : 0, INT_MAX));
            Pump(timeout);
        }
    }

    std::uint64_t NowMs() override {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<std::uint64_t>(t.tv_sec) * 1000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000000u;
    }
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(NowMs()); }

    void SleepUntil(std::uint64_t deadlineMs) override {
        for (std::uint64_t now = NowMs(); now < deadlineMs; now = NowMs()) {
            const std::uint64_t left = deadlineMs - now;
            timespec t{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000L};
            nanosleep(&t, nullptr);
        }
    }

    void PlaySound(std::span<const std::uint8_t> wave, bool wait) override { audio_->Play(wave, wait); }
    void StopSound() override { audio_->Stop(); }

    void SetPointer(PointerShape shape, const Bitmap* customPicture) override {
        shape_ = shape;
        if (shape == PointerShape::Custom && customPicture && customPicture->Width() > 0 &&
            customPicture->Height() > 0) {
            if (!customPicture_ || !(*customPicture_ == *customPicture)) {
                customPicture_ = *customPicture;
                DropCustomCursor();
            }
        } else if (shape == PointerShape::Custom) {
            customPicture_.reset();
            DropCustomCursor();
        }
        ApplyPointer();
        Flush();
    }

    Size ScreenSize() override {
        for (const Output& o : outputs_)
            if (o.width > 0 && o.height > 0) return {o.width / std::max(1, o.scale), o.height / std::max(1, o.scale)};
        return {800, 600};
    }

    // No window of a message box here: the text goes to standard error, where a player who started the
    // game from a terminal reads it.
    void ShowMessageBox(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }

private:
    struct Output {
        wl_output* output = nullptr;
        std::int32_t width = 0, height = 0, scale = 1;
    };

    [[noreturn]] void Fail(const char* why) {
        std::string line = std::string(kNoWindow) + why;
        if (display_) wl_display_disconnect(display_);
        display_ = nullptr;
        throw NoDisplayError(line);
    }

    bool OwnBar(const WindowSpec& spec) const { return !spec.borderless && !decorationManager_; }

    Window* Find(WindowId id) {
        auto it = windows_.find(id);
        return it == windows_.end() ? nullptr : &it->second;
    }

    int Scale() const {
        int scale = 1;
        for (const Output& o : outputs_) scale = std::max(scale, o.scale);
        return scale;
    }

    // The surface at the outer size: our bar, where there is one, and the client area below it.
    void Fit(Window& w) {
        const std::int32_t width = std::max(1, w.spec.outerWidth), height = std::max(w.bar + 1, w.spec.outerHeight);
        w.client = {width, height - w.bar};
        if (w.composed.Width() != width || w.composed.Height() != height) {
            w.composed.Resize(width, height);
            if (w.bar) DrawTitleBar(w.composed, w.spec.caption, w.closeLit);
            w.unsent.assign(1, Rect{0, 0, width, height});
        }
        if (w.toplevel) {
            xdg_toplevel_set_min_size(w.toplevel, width, height);
            xdg_toplevel_set_max_size(w.toplevel, width, height);
        }
    }

    // A window with an owner and no border is part of its owner's surface, centred over its client area:
    // only there does every compositor put it where the program asks. The others are desktop windows.
    void Map(Window& w) {
        w.shown = true;
        Window* owner = w.spec.owner ? Find(w.spec.owner) : nullptr;
        const int scale = Scale();
        if (owner && w.spec.borderless && subcompositor_) {
            w.subsurface = wl_subcompositor_get_subsurface(subcompositor_, w.surface, owner->surface);
            wl_subsurface_set_position(w.subsurface,
                                       (owner->client.width - w.composed.Width()) / 2,
                                       owner->bar + (owner->client.height - w.composed.Height()) / 2);
            wl_subsurface_place_above(w.subsurface, owner->surface);
            wl_subsurface_set_desync(w.subsurface);
            w.configured = true;
            wl_surface_set_buffer_scale(w.surface, scale);
            Invalidate(w);
            Send(w);
            wl_surface_commit(owner->surface); // the place is the owner's state
            return;
        }
        w.xdg = xdg_wm_base_get_xdg_surface(wmBase_, w.surface);
        xdg_surface_add_listener(w.xdg, &kXdgSurface, &w);
        w.toplevel = xdg_surface_get_toplevel(w.xdg);
        xdg_toplevel_add_listener(w.toplevel, &kToplevel, &w);
        xdg_toplevel_set_title(w.toplevel, w.spec.caption.c_str());
        xdg_toplevel_set_app_id(w.toplevel, kAppId);
        if (owner && owner->toplevel) xdg_toplevel_set_parent(w.toplevel, owner->toplevel);
        if (decorationManager_ && !w.spec.borderless) {
            w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorationManager_, w.toplevel);
            zxdg_toplevel_decoration_v1_set_mode(w.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
        Fit(w);
        wl_surface_set_buffer_scale(w.surface, scale);
        Invalidate(w);
        wl_surface_commit(w.surface); // no buffer before the first configure
    }

    void Unmap(Window& w) {
        w.shown = false;
        w.configured = false;
        Window* owner = w.subsurface ? Find(w.spec.owner) : nullptr;
        if (w.subsurface) wl_subsurface_destroy(w.subsurface);
        w.subsurface = nullptr;
        if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
        w.decoration = nullptr;
        if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
        w.toplevel = nullptr;
        if (w.xdg) xdg_surface_destroy(w.xdg);
        w.xdg = nullptr;
        wl_surface_attach(w.surface, nullptr, 0, 0);
        wl_surface_commit(w.surface);
        if (owner) wl_surface_commit(owner->surface);
        if (pointerOn_ == &w) pointerOn_ = nullptr;
    }

    // Shown anew, the surface holds nothing: every buffer and the next presentation carry the whole picture.
    static void Invalidate(Window& w) {
        const Rect all{0, 0, w.composed.Width(), w.composed.Height()};
        w.unsent.assign(1, all);
        for (Buffer& b : w.buffers) b.stale.assign(1, all);
    }

    void DropBuffers(Window& w) {
        for (Buffer& b : w.buffers) {
            if (b.buffer) wl_buffer_destroy(b.buffer);
            b = Buffer{};
        }
        if (w.pool) munmap(w.pool, w.poolSize);
        if (w.poolFd >= 0) close(w.poolFd);
        w.pool = nullptr;
        w.poolFd = -1;
        w.poolSize = 0;
        w.bufferSize = {};
    }

    bool MakeBuffers(Window& w, int scale) {
        const Size size{w.composed.Width() * scale, w.composed.Height() * scale};
        if (w.buffers[0].buffer && size.width == w.bufferSize.width && size.height == w.bufferSize.height &&
            scale == w.bufferScale)
            return true;
        DropBuffers(w);
        const std::size_t stride = static_cast<std::size_t>(size.width) * 4;
        const std::size_t one = stride * static_cast<std::size_t>(size.height);
        w.pool = MapShared(2 * one, w.poolFd);
        if (!w.pool) return false;
        w.poolSize = 2 * one;
        wl_shm_pool* pool = wl_shm_create_pool(shm_, w.poolFd, static_cast<std::int32_t>(w.poolSize));
        for (int i = 0; i < 2; ++i) {
            Buffer& b = w.buffers[i];
            b.buffer = wl_shm_pool_create_buffer(pool,
                                                 static_cast<std::int32_t>(i * one),
                                                 size.width,
                                                 size.height,
                                                 static_cast<std::int32_t>(stride),
                                                 WL_SHM_FORMAT_XRGB8888);
            b.pixels = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(w.pool) + i * one);
            b.stale.assign(1, Rect{0, 0, w.composed.Width(), w.composed.Height()});
            wl_buffer_add_listener(b.buffer, &kBuffer, &b);
        }
        wl_shm_pool_destroy(pool);
        w.bufferSize = size;
        w.bufferScale = scale;
        return true;
    }

    // What changed goes to the compositor in a buffer it does not hold; with both held, it waits for one
    // to be let go (the next wait for input sends it).
    void Send(Window& w) {
        if (!w.shown || !w.configured || w.unsent.empty()) {
            Flush();
            return;
        }
        const int scale = Scale();
        const bool fresh = w.bufferScale != scale || !w.buffers[0].buffer;
        if (!MakeBuffers(w, scale)) return;
        // New buffers, at a new scale perhaps: the whole surface is shown anew.
        if (fresh) w.unsent.assign(1, Rect{0, 0, w.composed.Width(), w.composed.Height()});
        int pick = -1;
        for (int i = 0; i < 2 && pick < 0; ++i)
            if (!w.buffers[(w.next + i) % 2].busy) pick = (w.next + i) % 2;
        if (pick < 0) {
            waiting_ = true;
            return;
        }
        Buffer& b = w.buffers[pick];
        Buffer& other = w.buffers[1 - pick];
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(w.bufferSize.width) * 4;
        // Opaque in the unused byte too: a compositor that copies the pixels as they are (weston's software
        // renderer) would otherwise hand a screenshot a transparent window.
        constexpr std::uint32_t opaque = 0xFF000000u;
        for (const Rect& r : b.stale) CopyScaled(w.composed, r, scale, b.pixels, pitch, opaque);
        for (const Rect& r : w.unsent) {
            CopyScaled(w.composed, r, scale, b.pixels, pitch, opaque);
            AddRect(other.stale, r);
            const Rect s = ScaleRect(r, scale);
            wl_surface_damage_buffer(w.surface, s.left, s.top, s.right - s.left, s.bottom - s.top);
        }
        b.stale.clear();
        w.unsent.clear();
        wl_surface_set_buffer_scale(w.surface, scale);
        wl_surface_attach(w.surface, b.buffer, 0, 0);
        wl_surface_commit(w.surface);
        b.busy = true;
        w.next = 1 - pick;
        Flush();
    }

    void SendWaiting() {
        if (!std::exchange(waiting_, false)) return;
        for (auto& [id, w] : windows_) Send(w);
    }

    void Flush() {
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) CompositorLost();
    }

    // Reads and dispatches what the compositor sent, waiting up to timeoutMs for it (-1: no limit).
    void Pump(int timeoutMs) {
        while (wl_display_prepare_read(display_) != 0)
            if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
        if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display_);
            CompositorLost();
        }
        pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
        int ready = ::poll(&connection, 1, timeoutMs);
        if (ready > 0) {
            if (wl_display_read_events(display_) < 0) CompositorLost();
        } else {
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
        SendWaiting();
    }

    // Pointer shapes: the theme's, at the scale of the buffers.
    void ApplyPointer() {
        if (!pointer_ || !pointerOn_) return;
        const int scale = Scale();
        if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
        wl_buffer* buffer = nullptr;
        std::int32_t hotX = 0, hotY = 0;
        if (shape_ == PointerShape::Custom && customPicture_) {
            if (!customBuffer_ || customScale_ != scale) MakeCustomCursor(scale);
            buffer = customBuffer_;
        } else {
            const char* names[3][2] = {{"left_ptr", "default"}, {"watch", "wait"}, {"hand2", "pointer"}};
            const int which = shape_ == PointerShape::Hourglass ? 1 : shape_ == PointerShape::Custom ? 2 : 0;
            if (!cursorTheme_ || themeScale_ != scale) {
                if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
                const char* size = std::getenv("XCURSOR_SIZE");
                const int px = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
                cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), px * scale, shm_);
                themeScale_ = scale;
            }
            wl_cursor* cursor = nullptr;
            for (const char* name : names[which])
                if (!cursor && cursorTheme_) cursor = wl_cursor_theme_get_cursor(cursorTheme_, name);
            if (cursor && cursor->image_count > 0) {
                wl_cursor_image* image = cursor->images[0];
                buffer = wl_cursor_image_get_buffer(image);
                hotX = static_cast<std::int32_t>(image->hotspot_x) / scale;
                hotY = static_cast<std::int32_t>(image->hotspot_y) / scale;
            }
        }
        if (!buffer) {
            wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
            return;
        }
        wl_surface_set_buffer_scale(cursorSurface_, scale);
        wl_surface_attach(cursorSurface_, buffer, 0, 0);
        wl_surface_damage_buffer(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(cursorSurface_);
        wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_, hotX, hotY);
    }

    // A picture pointer, opaque as the picture is, its hot spot at the top-left pixel.
    void MakeCustomCursor(int scale) {
        DropCustomCursor();
        const Bitmap& p = *customPicture_;
        const std::int32_t width = p.Width() * scale, height = p.Height() * scale;
        const std::size_t size = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
        int fd = -1;
        void* map = MapShared(size, fd);
        if (!map) return;
        CopyScaled(p, {0, 0, p.Width(), p.Height()}, scale, static_cast<std::uint32_t*>(map), width * 4, 0xFF000000u);
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size));
        customBuffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        customMap_ = map;
        customSize_ = size;
        customScale_ = scale;
    }

    void DropCustomCursor() {
        if (customBuffer_) wl_buffer_destroy(customBuffer_);
        if (customMap_) munmap(customMap_, customSize_);
        customBuffer_ = nullptr;
        customMap_ = nullptr;
    }

    std::int16_t Shift() const {
        if (!keyState_) return 0;
        std::int16_t shift = 0;
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 1;
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 2;
        if (xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0) shift |= 4;
        return shift;
    }

    // Keys go to the window that has the keyboard, or to the modal window shown over it, which the
    // compositor never gives the keyboard itself (it is part of its owner's surface).
    Window* KeyTarget() {
        if (!keysOn_) return nullptr;
        for (auto& [id, w] : windows_)
            if (w.spec.owner == keysOn_->id && w.shown && w.subsurface) return &w;
        return keysOn_;
    }

    void KeyEvent(std::uint32_t code, bool down, bool repeat) {
        Window* w = KeyTarget();
        if (!w || !keyState_) return;
        const std::int16_t key = KeyOf(xkb_state_key_get_one_sym(keyState_, code + 8));
        if (!key) return;
        HostEvent e;
        e.kind = down ? HostEvent::Kind::KeyDown : HostEvent::Kind::KeyUp;
        e.window = w->id;
        e.key = key;
        e.shift = Shift();
        e.repeat = repeat;
        events_.push_back(e);
    }

    void PointerAt(float x, float y, bool moved) {
        pointerX_ = x;
        pointerY_ = y;
        Window* w = pointerOn_;
        if (!w) return;
        if (w->bar) {
            const bool lit = BarPartAt(w->composed.Width(), x, y) == BarPart::Close;
            if (lit != w->closeLit) {
                w->closeLit = lit;
                DrawTitleBar(w->composed, w->spec.caption, lit);
                AddRect(w->unsent, {0, 0, w->composed.Width(), w->bar});
                Send(*w);
            }
        }
        const bool inClient = y >= static_cast<float>(w->bar);
        if (!inClient) {
            if (std::exchange(inClient_, false) && !heldMask_) Leave(*w);
            return;
        }
        inClient_ = true;
        if (!moved) return;
        HostEvent e;
        e.kind = HostEvent::Kind::MouseMove;
        e.window = w->id;
        e.button = heldMask_;
        e.shift = Shift();
        e.x = x;
        e.y = y - static_cast<float>(w->bar);
        events_.push_back(e);
    }

    void Leave(Window& w) {
        HostEvent e;
        e.kind = HostEvent::Kind::MouseLeave;
        e.window = w.id;
        events_.push_back(e);
    }

    void Button(std::uint32_t serial, std::uint32_t code, bool down) {
        const std::int16_t button = ButtonOf(code);
        Window* w = pointerOn_;
        if (down && w && w->bar && pointerY_ < static_cast<float>(w->bar)) {
            const BarPart part = BarPartAt(w->composed.Width(), pointerX_, pointerY_);
            if (part == BarPart::Move && w->toplevel && code == BTN_LEFT) xdg_toplevel_move(w->toplevel, seat_, serial);
            if (part == BarPart::Close && code == BTN_LEFT) barClose_ = w->id;
            Flush();
            return;
        }
        if (!down && code == BTN_LEFT && barClose_) {
            const WindowId target = std::exchange(barClose_, 0);
            if (w && w->id == target && BarPartAt(w->composed.Width(), pointerX_, pointerY_) == BarPart::Close) {
                HostEvent e;
                e.kind = HostEvent::Kind::CloseRequest;
                e.window = target;
                events_.push_back(e);
            }
            return;
        }
        if (!button) return;
        HostEvent e;
        e.button = button;
        e.shift = Shift();
        e.x = pointerX_;
        if (down) {
            if (!w) return;
            heldMask_ |= button;
            pressedOn_[button] = w->id;
            e.kind = HostEvent::Kind::MouseDown;
            e.window = w->id;
            e.y = pointerY_ - static_cast<float>(w->bar);
        } else {
            heldMask_ &= static_cast<std::int16_t>(~button);
            // A release belongs to the window that had the press: none where that window has gone since.
            const WindowId target = std::exchange(pressedOn_[button], 0);
            Window* t = Find(target);
            if (!t || t != w) return;
            e.kind = HostEvent::Kind::MouseUp;
            e.window = target;
            e.y = pointerY_ - static_cast<float>(t->bar);
        }
        events_.push_back(e);
    }

    // Listeners of the compositor's objects.
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto* self = static_cast<WaylandHost*>(data);
        const std::string_view which = interface;
        if (which == wl_compositor_interface.name) {
            self->compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, std::min<std::uint32_t>(version, 4)));
        } else if (which == wl_subcompositor_interface.name) {
            self->subcompositor_ =
                static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
        } else if (which == wl_shm_interface.name) {
            self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (which == xdg_wm_base_interface.name) {
            self->wmBase_ = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
            xdg_wm_base_add_listener(self->wmBase_, &kWmBase, self);
        } else if (which == zxdg_decoration_manager_v1_interface.name) {
            self->decorationManager_ = static_cast<zxdg_decoration_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
        } else if (which == wl_seat_interface.name && !self->seat_) {
            self->seat_ = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)));
            wl_seat_add_listener(self->seat_, &kSeat, self);
        } else if (which == wl_output_interface.name) {
            Output o;
            o.output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 2)));
            self->outputs_.push_back(o);
            // The listener's data is the host: an output's answers are matched by its proxy.
            wl_output_add_listener(o.output, &kOutput, self);
        }
    }
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

    static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
    static constexpr xdg_wm_base_listener kWmBase{Ping};

    Output* OutputOf(wl_output* output) {
        for (Output& o : outputs_)
            if (o.output == output) return &o;
        return nullptr;
    }
    static void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               const char*, const char*, std::int32_t) {}
    static void OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t) {
        Output* o = static_cast<WaylandHost*>(data)->OutputOf(output);
        if (o && (flags & WL_OUTPUT_MODE_CURRENT)) {
            o->width = width;
            o->height = height;
        }
    }
    static void OutputDone(void*, wl_output*) {}
    static void OutputScale(void* data, wl_output* output, std::int32_t factor) {
        if (Output* o = static_cast<WaylandHost*>(data)->OutputOf(output)) o->scale = std::max(1, factor);
    }
    static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode, OutputDone, OutputScale, nullptr, nullptr};

    static void SurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
        auto* w = static_cast<Window*>(data);
        xdg_surface_ack_configure(xdg, serial);
        if (!w->configured) {
            w->configured = true;
            if (w->unsent.empty()) AddRect(w->unsent, {0, 0, w->composed.Width(), w->composed.Height()});
        }
        // Sent after the dispatch: the host is not at hand here.
        if (!w->unsent.empty()) HostOf(w)->waiting_ = true;
    }
    static constexpr xdg_surface_listener kXdgSurface{SurfaceConfigure};

    // The size the compositor suggests is not taken: the program's windows keep the size it gave them.
    static void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
    static void ToplevelClose(void* data, xdg_toplevel*) {
        auto* w = static_cast<Window*>(data);
        HostEvent e;
        e.kind = HostEvent::Kind::CloseRequest;
        e.window = w->id;
        HostOf(w)->events_.push_back(e);
    }
    static constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

    static void BufferRelease(void* data, wl_buffer*) {
        static_cast<Buffer*>(data)->busy = false;
        current_->waiting_ = true;
    }
    static constexpr wl_buffer_listener kBuffer{BufferRelease};

    static void SeatCapabilities(void* data, wl_seat* seat, std::uint32_t caps) {
        auto* self = static_cast<WaylandHost*>(data);
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->pointer_) {
            self->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->pointer_, &kPointer, self);
        } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && self->pointer_) {
            wl_pointer_destroy(self->pointer_);
            self->pointer_ = nullptr;
            self->pointerOn_ = nullptr;
        }
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self->keyboard_) {
            self->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self->keyboard_, &kKeyboard, self);
        } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && self->keyboard_) {
            wl_keyboard_destroy(self->keyboard_);
            self->keyboard_ = nullptr;
            self->keysOn_ = nullptr;
            self->repeatKey_ = 0;
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener kSeat{SeatCapabilities, SeatName};

    Window* WindowOf(wl_surface* surface) {
        if (!surface) return nullptr;
        for (auto& [id, w] : windows_)
            if (w.surface == surface) return &w;
        return nullptr;
    }

    static void PointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y) {
        auto* self = static_cast<WaylandHost*>(data);
        self->pointerOn_ = self->WindowOf(surface);
        self->pointerSerial_ = serial;
        self->inClient_ = false;
        self->ApplyPointer();
        self->PointerAt(static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y)), true);
    }
    static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
        auto* self = static_cast<WaylandHost*>(data);
        Window* w = self->WindowOf(surface);
        if (w && w->closeLit) {
            w->closeLit = false;
            DrawTitleBar(w->composed, w->spec.caption, false);
            AddRect(w->unsent, {0, 0, w->composed.Width(), w->bar});
            self->waiting_ = true;
        }
        if (w && std::exchange(self->inClient_, false)) self->Leave(*w);
        if (self->pointerOn_ == w) self->pointerOn_ = nullptr;
    }
    static void PointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<WaylandHost*>(data)->PointerAt(
            static_cast<float>(wl_fixed_to_double(x)), static_cast<float>(wl_fixed_to_double(y)), true);
    }
    static void PointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t button,
                              std::uint32_t state) {
        static_cast<WaylandHost*>(data)->Button(serial, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    static void PointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void PointerFrame(void*, wl_pointer*) {}
    static void PointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void PointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void PointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static constexpr wl_pointer_listener kPointer{PointerEnter,
                                                  PointerLeave,
                                                  PointerMotion,
                                                  PointerButton,
                                                  PointerAxis,
                                                  PointerFrame,
                                                  PointerAxisSource,
                                                  PointerAxisStop,
                                                  PointerAxisDiscrete,
                                                  nullptr};

    static void KeyboardKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        auto* self = static_cast<WaylandHost*>(data);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !self->xkb_) {
            close(fd);
            return;
        }
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (map == MAP_FAILED) return;
        xkb_keymap* keymap = xkb_keymap_new_from_buffer(self->xkb_,
                                                        static_cast<const char*>(map),
                                                        strnlen(static_cast<const char*>(map), size),
                                                        XKB_KEYMAP_FORMAT_TEXT_V1,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(map, size);
        if (!keymap) return;
        if (self->keyState_) xkb_state_unref(self->keyState_);
        if (self->keymap_) xkb_keymap_unref(self->keymap_);
        self->keymap_ = keymap;
        self->keyState_ = xkb_state_new(keymap);
    }
    static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
        auto* self = static_cast<WaylandHost*>(data);
        self->keysOn_ = self->WindowOf(surface);
    }
    static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        auto* self = static_cast<WaylandHost*>(data);
        self->keysOn_ = nullptr;
        self->repeatKey_ = 0;
    }
    static void KeyboardKey(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                            std::uint32_t state) {
        auto* self = static_cast<WaylandHost*>(data);
        const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
        self->KeyEvent(key, down, false);
        if (down && self->keymap_ && self->repeatEveryMs_ > 0 && xkb_keymap_key_repeats(self->keymap_, key + 8)) {
            self->repeatKey_ = key;
            self->repeatAt_ = self->NowMs() + self->repeatDelayMs_;
        } else if (!down && self->repeatKey_ == key) {
            self->repeatKey_ = 0;
        }
    }
    static void KeyboardModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                                  std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        auto* self = static_cast<WaylandHost*>(data);
        if (self->keyState_) xkb_state_update_mask(self->keyState_, depressed, latched, locked, 0, 0, group);
    }
    static void KeyboardRepeat(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        auto* self = static_cast<WaylandHost*>(data);
        self->repeatEveryMs_ = rate > 0 ? static_cast<std::uint64_t>(std::max(1, 1000 / rate)) : 0;
        self->repeatDelayMs_ = static_cast<std::uint64_t>(std::max(0, delay));
    }
    static constexpr wl_keyboard_listener kKeyboard{
        KeyboardKeymap, KeyboardEnter, KeyboardLeave, KeyboardKey, KeyboardModifiers, KeyboardRepeat};

    static WaylandHost* HostOf(Window*) { return current_; }

    static inline WaylandHost* current_ = nullptr; // the one host of the process, for buffers' and windows' answers
    struct Registered {
        explicit Registered(WaylandHost* h) { current_ = h; }
        ~Registered() { current_ = nullptr; }
    } registered_{this};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_decoration_manager_v1* decorationManager_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    std::vector<Output> outputs_;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;

    std::map<WindowId, Window> windows_;
    WindowId nextId_ = 1;
    std::deque<HostEvent> events_;
    bool waiting_ = false; // a window has changes that wait for a buffer or a configure

    Window* pointerOn_ = nullptr;
    std::uint32_t pointerSerial_ = 0;
    float pointerX_ = 0, pointerY_ = 0;
    bool inClient_ = false;
    std::int16_t heldMask_ = 0;
    std::map<std::int16_t, WindowId> pressedOn_;
    WindowId barClose_ = 0; // the window whose close button is held down

    Window* keysOn_ = nullptr;
    std::uint32_t repeatKey_ = 0;
    std::uint64_t repeatAt_ = 0, repeatEveryMs_ = 40, repeatDelayMs_ = 400;

    PointerShape shape_ = PointerShape::Default;
    wl_surface* cursorSurface_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    int themeScale_ = 0;
    std::optional<Bitmap> customPicture_;
    wl_buffer* customBuffer_ = nullptr;
    void* customMap_ = nullptr;
    std::size_t customSize_ = 0;
    int customScale_ = 0;

    std::unique_ptr<SdlAudio> audio_;
};

} // namespace

std::unique_ptr<Host> CreateWaylandHost() { return std::make_unique<WaylandHost>(); }

} // namespace platform
