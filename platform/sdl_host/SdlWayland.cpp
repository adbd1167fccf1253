// The Wayland client library is the one SDL has already loaded; its functions are looked up rather than
// linked, so that the host adds no link dependency of its own. Requests are sent on SDL's connection, the
// host's own objects live on an event queue of their own so that SDL's dispatching never runs them.

#include "platform/sdl_host/SdlWayland.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/DisplayPath.h"
#include "platform/forms/Frame.h"
#include "platform/forms/ScaledFrame.h"

#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client-protocol.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_WAYLAND)

namespace {

// The library's functions, with their types taken from the header by decltype, which needs no
// linking. The header's inline request helpers call the library by name and would need it, so
// requests are spelled out through marshal with their opcodes.
struct WaylandClient {
    decltype(&wl_display_create_queue) createQueue = nullptr;
    decltype(&wl_event_queue_destroy) destroyQueue = nullptr;
    decltype(&wl_proxy_create_wrapper) createWrapper = nullptr;
    decltype(&wl_proxy_wrapper_destroy) destroyWrapper = nullptr;
    decltype(&wl_proxy_set_queue) setQueue = nullptr;
    decltype(&wl_proxy_marshal_flags) marshal = nullptr;
    decltype(&wl_proxy_add_listener) addListener = nullptr;
    decltype(&wl_proxy_destroy) destroy = nullptr;
    decltype(&wl_proxy_get_version) version = nullptr;
    decltype(&wl_display_roundtrip_queue) roundtrip = nullptr;
    decltype(&wl_display_dispatch_queue_pending) dispatchPending = nullptr;
    decltype(&wl_display_flush) flush = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* shmInterface = nullptr;
    const wl_interface* poolInterface = nullptr;
    const wl_interface* bufferInterface = nullptr;
    void* handle = nullptr;
    // True only when each of the pointers above was found; no pointer may be called before this is
    // checked.
    bool ok = false;

    template <typename T> void Find(T& to, const char* name) { to = reinterpret_cast<T>(dlsym(handle, name)); }

    WaylandClient() {
        // RTLD_NOLOAD yields a handle only if the library is already in the process. The handle
        // still counts as a reference, which the destructor gives back.
        handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return;
        Find(createQueue, "wl_display_create_queue");
        Find(destroyQueue, "wl_event_queue_destroy");
        Find(createWrapper, "wl_proxy_create_wrapper");
        Find(destroyWrapper, "wl_proxy_wrapper_destroy");
        Find(setQueue, "wl_proxy_set_queue");
        Find(marshal, "wl_proxy_marshal_flags");
        Find(addListener, "wl_proxy_add_listener");
        Find(destroy, "wl_proxy_destroy");
        Find(version, "wl_proxy_get_version");
        Find(roundtrip, "wl_display_roundtrip_queue");
        Find(dispatchPending, "wl_display_dispatch_queue_pending");
        Find(flush, "wl_display_flush");
        Find(registryInterface, "wl_registry_interface");
        Find(shmInterface, "wl_shm_interface");
        Find(poolInterface, "wl_shm_pool_interface");
        Find(bufferInterface, "wl_buffer_interface");
        ok = createQueue && destroyQueue && createWrapper && destroyWrapper && setQueue && marshal && addListener &&
             destroy && version && roundtrip && dispatchPending && flush && registryInterface && shmInterface &&
             poolInterface && bufferInterface;
    }
    ~WaylandClient() {
        if (handle) dlclose(handle);
    }
    WaylandClient(const WaylandClient&) = delete;
    WaylandClient& operator=(const WaylandClient&) = delete;
};

// Wayland's client objects are proxies underneath, so one marshal function serves them all.
wl_proxy* P(void* object) { return static_cast<wl_proxy*>(object); }

// Only the names of the globals are read; nothing is bound.
struct Probe {
    // Both stay false unless the compositor announces the global by that name.
    bool decorations = false;
    bool seat = false;
    static void Global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        auto* self = static_cast<Probe*>(data);
        std::string_view which = interface;
        if (which == "zxdg_decoration_manager_v1") self->decorations = true;
        if (which == "wl_seat") self->seat = true;
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    // The library keeps the pointer to a listener, not a copy, so the table is static and outlives
    // any registry.
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};
};

} // namespace

// Opens a short connection of its own, separate from SDL's, and closes it before returning. The
// offer is written only after a successful round trip; on any failure its fields stay as the
// caller set them.
void AskWayland(DisplayOffer& offer) {
    // No RTLD_NOLOAD here: StartSdlVideo asks before SDL's video is up, when the library may not
    // be loaded yet.
    void* handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    auto connect = reinterpret_cast<decltype(&wl_display_connect)>(dlsym(handle, "wl_display_connect"));
    auto disconnect = reinterpret_cast<decltype(&wl_display_disconnect)>(dlsym(handle, "wl_display_disconnect"));
    auto roundtrip = reinterpret_cast<decltype(&wl_display_roundtrip)>(dlsym(handle, "wl_display_roundtrip"));
    auto marshal = reinterpret_cast<decltype(&wl_proxy_marshal_flags)>(dlsym(handle, "wl_proxy_marshal_flags"));
    auto addListener = reinterpret_cast<decltype(&wl_proxy_add_listener)>(dlsym(handle, "wl_proxy_add_listener"));
    auto version = reinterpret_cast<decltype(&wl_proxy_get_version)>(dlsym(handle, "wl_proxy_get_version"));
    auto destroy = reinterpret_cast<decltype(&wl_proxy_destroy)>(dlsym(handle, "wl_proxy_destroy"));
    auto registryInterface = static_cast<const wl_interface*>(dlsym(handle, "wl_registry_interface"));
    wl_display* display = nullptr;
    // Everything needed later, disconnect included, is checked before connecting, so that no
    // connection is opened that could not be used and closed. The null name means the display that
    // the environment names.
    if (connect && disconnect && roundtrip && marshal && addListener && version && destroy && registryInterface)
        display = connect(nullptr);
    if (display) {
        auto* d = reinterpret_cast<wl_proxy*>(display);
        Probe probe;
        // The last null holds the place of the new object's id, which the library fills in.
        wl_proxy* registry = marshal(d, WL_DISPLAY_GET_REGISTRY, registryInterface, version(d), 0, nullptr);
        if (registry) {
            addListener(registry,
                        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&Probe::kRegistry)),
                        &probe);
            // The server answers requests in order, so once the round trip returns, the globals
            // announced for the registry have all reached the probe. A negative result means that
            // the connection failed.
            if (roundtrip(display) >= 0) {
                offer.waylandReached = true;
                offer.decorations = probe.decorations;
                offer.seat = probe.seat;
            }
            destroy(registry);
        }
        disconnect(display);
    }
    // Last of all, because the function pointers above lead into this library.
    dlclose(handle);
}

// True only for a Wayland window whose connection has recorded an error. Such an error is fatal to
// the connection and does not clear, so asking again gives the same answer. A null window or
// another display system gives false.
bool WaylandConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    // SDL's own library, looked up each time: SDL unloads it as it quits.
    void* handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    auto error = reinterpret_cast<decltype(&wl_display_get_error)>(dlsym(handle, "wl_display_get_error"));
    const bool lost = error && error(info.info.wl.display) != 0;
    dlclose(handle);
    return lost;
}

namespace {} // namespace

// What one window needs to show frames through shared memory. The display and the surface belong
// to SDL and are never destroyed here; the queue, registry, shm object and buffers are this
// object's own. Two records of change are kept apart: each buffer's stale part, for copying, and
// the owed part, for telling the compositor.
struct WaylandSurface::Impl {
    struct Buffer {
        wl_proxy* buffer = nullptr;
        void* pixels = nullptr;
        std::size_t bytes = 0;
        int width = 0, height = 0;
        bool busy = false; // the compositor still reads it
        bool whole = true; // nothing of it is known to be what the frame shows
        Rect stale{};      // otherwise, the part of the frame changed since it was last written
    };
    // Declared first, so it is destroyed last, and the library stays open while the destructor
    // below still calls into it.
    WaylandClient wl;
    wl_display* display = nullptr;
    wl_proxy* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_proxy* registry = nullptr;
    wl_proxy* shm = nullptr;
    // Held by pointer because the release listener keeps each Buffer's address, which must not
    // move when the vector grows.
    std::vector<std::unique_ptr<Buffer>> buffers;
    // A Wayland surface starts with scale 1, so nothing is sent until another scale is wanted.
    int bufferScale = 1;
    Rect owed{}; // changed since the last commit, for its damage

    static void Global(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<Impl*>(data);
        self->Bind(name, interface, version);
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

    // Runs only while this object's queue is dispatched, which Free does; until then a released
    // buffer still counts as busy.
    static void Release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
    static constexpr wl_buffer_listener kBuffer{Release};

    void Bind(uint32_t name, const char* interface, uint32_t /*version*/) {
        std::string_view which = interface;
        if (which == wl.shmInterface->name && !shm) {
            // Version 1 is enough for the requests used here. The interface's name and version
            // travel with the request, since a bind does not fix the type of the new object.
            shm =
                wl.marshal(registry, WL_REGISTRY_BIND, wl.shmInterface, 1, 0, name, wl.shmInterface->name, 1u, nullptr);
        }
    }

    // Objects go before the queue they are attached to. The flush sends the destroy requests,
    // which otherwise wait in the connection's buffer. After an early return in For some members
    // are null, hence the checks.
    ~Impl() {
        for (auto& b : buffers) Drop(*b);
        if (shm) wl.destroy(shm);
        if (registry) wl.destroy(registry);
        if (display) wl.flush(display);
        if (queue) wl.destroyQueue(queue);
    }

    void Drop(Buffer& b) {
        // The flag destroys the proxy together with sending the request, so no separate destroy
        // call may follow.
        if (b.buffer) wl.marshal(b.buffer, WL_BUFFER_DESTROY, nullptr, wl.version(b.buffer), WL_MARSHAL_FLAG_DESTROY);
        if (b.pixels) munmap(b.pixels, b.bytes);
        b = {};
    }

    // Makes a shared memory buffer of 4 bytes a pixel and adds it to the list, or returns null
    // with nothing left behind. 640 by 480 gives a stride of 2560 and 1228800 bytes. The sizes
    // must be positive, which Present checks.
    Buffer* Make(int width, int height) {
        std::size_t stride = static_cast<std::size_t>(width) * 4;
        std::size_t bytes = stride * static_cast<std::size_t>(height);
        int fd = memfd_create("ascuera-frame", MFD_CLOEXEC);
        if (fd < 0) return nullptr;
        // A new memory file is empty; it must have its full length before it is mapped and handed
        // over.
        if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
            close(fd);
            return nullptr;
        }
        void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (pixels == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        wl_proxy* pool = wl.marshal(
            shm, WL_SHM_CREATE_POOL, wl.poolInterface, wl.version(shm), 0, nullptr, fd, static_cast<int32_t>(bytes));
        // The library duplicates the descriptor when the request is made and the mapping holds the
        // memory by itself, so ours can be closed even if the pool failed.
        close(fd);
        auto b = std::make_unique<Buffer>();
        b->pixels = pixels;
        b->bytes = bytes;
        b->width = width;
        b->height = height;
        if (pool) {
            b->buffer = wl.marshal(pool,
                                   WL_SHM_POOL_CREATE_BUFFER,
                                   wl.bufferInterface,
                                   wl.version(pool),
                                   0,
                                   nullptr,
                                   0,
                                   width,
                                   height,
                                   static_cast<int32_t>(stride),
                                   static_cast<uint32_t>(WL_SHM_FORMAT_XRGB8888));
            // A buffer keeps its pool's memory alive on the compositor's side, so the pool object
            // is not needed any longer.
            wl.marshal(pool, WL_SHM_POOL_DESTROY, nullptr, wl.version(pool), WL_MARSHAL_FLAG_DESTROY);
        }
        if (!b->buffer) {
            munmap(pixels, bytes);
            return nullptr;
        }
        // The address given to the listener is that of the Buffer itself and stays the same when
        // its owner moves into the vector.
        wl.addListener(
            b->buffer, reinterpret_cast<void (**)(void)>(const_cast<wl_buffer_listener*>(&kBuffer)), b.get());
        buffers.push_back(std::move(b));
        return buffers.back().get();
    }

    // A buffer of the size that the compositor has let go of; made when none is free.
    Buffer* Free(int width, int height) {
        // Handles the release events that have already been read from the connection, without
        // waiting for more.
        wl.dispatchPending(display, queue);
        for (int attempt = 0; attempt < 2; ++attempt) {
            for (auto& b : buffers) {
                if (!b->busy && b->width == width && b->height == height) return b.get();
            }
            // Buffers of an older size go once the compositor is done with them.
            std::erase_if(buffers, [&](auto& b) {
                if (b->busy || (b->width == width && b->height == height)) return false;
                Drop(*b);
                return true;
            });
            // At most three buffers exist, busy ones of an older size included. At that limit a
            // round trip gives the compositor the chance to deliver releases, and the list is
            // searched once more.
            if (buffers.size() < 3) return Make(width, height);
            wl.roundtrip(display, queue);
        }
        return nullptr;
    }
};

WaylandSurface::WaylandSurface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
WaylandSurface::~WaylandSurface() = default;

// Returns null when the window is not on Wayland or any part of the setup fails. What was already
// made is then cleaned up by Impl's destructor.
std::unique_ptr<WaylandSurface> WaylandSurface::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    auto impl = std::make_unique<Impl>();
    WaylandClient& wl = impl->wl;
    if (!wl.ok) return nullptr;
    impl->display = info.info.wl.display;
    impl->surface = P(info.info.wl.surface);
    impl->queue = wl.createQueue(impl->display);
    if (!impl->queue) return nullptr;
    // A new object takes the queue of the one that creates it. The wrapper lets the registry start
    // on this object's queue without moving the display, which SDL uses, to it. The shm object,
    // pools and buffers inherit the queue in turn.
    auto* wrapper = static_cast<wl_proxy*>(wl.createWrapper(impl->display));
    if (!wrapper) return nullptr;
    wl.setQueue(wrapper, impl->queue);
    impl->registry =
        wl.marshal(wrapper, WL_DISPLAY_GET_REGISTRY, wl.registryInterface, wl.version(wrapper), 0, nullptr);
    wl.destroyWrapper(wrapper);
    if (!impl->registry) return nullptr;
    wl.addListener(impl->registry,
                   reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&Impl::kRegistry)),
                   impl.get());
    wl.roundtrip(impl->display, impl->queue); // the globals
    // Bind has run during the round trip if the compositor offers shared memory; without it no
    // buffer can be made.
    if (!impl->shm) return nullptr;
    return std::unique_ptr<WaylandSurface>(new WaylandSurface(std::move(impl)));
}

// Shows the frame, with `changed` in the program's pixels. The change is recorded first, then a
// free buffer is brought up to date, attached and committed. A frame of no size is ignored.
void WaylandSurface::Present(const Bitmap& frame, Rect changed, int scale) {
    Impl& s = *impl_;
    int width = frame.Width() * scale, height = frame.Height() * scale;
    if (width <= 0 || height <= 0) return;
    // Buffers take turns: each is brought up to date with what changed since it was last written (recorded
    // even when none is free now), and the compositor is told only what changed since the buffer before it.
    const Rect bounds{0, 0, frame.Width(), frame.Height()};
    // Grows a rectangle to enclose another: {0,0,10,10} and {20,5,30,15} give {0,0,30,15}. An
    // empty target is replaced, or its zeros would stretch the result to the origin.
    auto add = [](Rect& to, const Rect& r) {
        to = IsEmpty(to) ? r
                         : Rect{std::min(to.left, r.left),
                                std::min(to.top, r.top),
                                std::max(to.right, r.right),
                                std::max(to.bottom, r.bottom)};
    };
    if (!IsEmpty(changed)) add(s.owed, changed);
    for (auto& other : s.buffers) {
        if (other->whole || IsEmpty(changed)) continue;
        add(other->stale, changed);
    }
    Impl::Buffer* b = s.Free(width, height);
    // The frame is skipped, but its change stays in the owed and stale parts and goes out with a
    // later call.
    if (!b) return;
    // Say buffer A was written, then change X went out through B, and now Y goes through A: A is
    // missing both X and Y and copies the rectangle around them, while the compositor is told of Y
    // alone.
    const Rect copy = b->whole ? bounds : Intersection(b->stale, bounds);
    if (!IsEmpty(copy)) {
        CopyScaled(frame,
                   copy,
                   scale,
                   static_cast<std::uint32_t*>(b->pixels),
                   static_cast<std::ptrdiff_t>(width) * 4,
                   0xFF000000u);
    }
    b->whole = false;
    b->stale = {};
    // From here the pixels must not be written until Release clears this.
    b->busy = true;
    WaylandClient& wl = s.wl;
    uint32_t v = wl.version(s.surface);
    // With scale 2, a 640 by 480 frame fills a 1280 by 960 buffer and the surface still measures
    // 640 by 480. The scale is remembered, so it is sent only when it changes.
    if (scale != s.bufferScale && v >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION) {
        wl.marshal(s.surface, WL_SURFACE_SET_BUFFER_SCALE, nullptr, v, 0, static_cast<int32_t>(scale));
        s.bufferScale = scale;
    }
    wl.marshal(s.surface, WL_SURFACE_ATTACH, nullptr, v, 0, b->buffer, 0, 0);
    // Takes everything changed since the last commit, skipped frames included, and empties the
    // record for the next one.
    changed = std::exchange(s.owed, Rect{});
    Rect d = ScaleRect(changed, scale);
    // This request counts in buffer pixels and so takes the scaled rectangle.
    if (v >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        wl.marshal(
            s.surface, WL_SURFACE_DAMAGE_BUFFER, nullptr, v, 0, d.left, d.top, d.right - d.left, d.bottom - d.top);
    } else {
        // The older request counts in surface units, which under the buffer scale are the
        // program's pixels, so the rectangle goes unscaled.
        wl.marshal(s.surface,
                   WL_SURFACE_DAMAGE,
                   nullptr,
                   v,
                   0,
                   changed.left,
                   changed.top,
                   changed.right - changed.left,
                   changed.bottom - changed.top);
    }
    // Scale, attached buffer and damage are only pending until the commit applies them together;
    // the flush then sends it all without waiting for SDL to do so.
    wl.marshal(s.surface, WL_SURFACE_COMMIT, nullptr, v, 0);
    wl.flush(s.display);
}

#else

// Where SDL has no Wayland driver, the same functions answer as they would for a window on another
// display system: no surface, an untouched offer, no lost connection.
struct WaylandSurface::Impl {};
WaylandSurface::WaylandSurface(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WaylandSurface::~WaylandSurface() = default;
std::unique_ptr<WaylandSurface> WaylandSurface::For(SDL_Window*) { return nullptr; }
void WaylandSurface::Present(const Bitmap&, Rect, int) {}
void AskWayland(DisplayOffer&) {}
bool WaylandConnectionLost(SDL_Window*) { return false; }

#endif

} // namespace platform
