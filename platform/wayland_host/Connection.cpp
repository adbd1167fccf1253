/*
 * Connects to the Wayland compositor, binds the globals it announces and keeps the size and scale
 * of its outputs. The constructor listens to the registry and makes a round trip, during which
 * Global fills the fields. Later events arrive through Pump or Roundtrip, whose dispatching calls
 * the static listeners with the Connection as their data. A failure in the constructor or in
 * Roundtrip is thrown as NoDisplayError, while one in Flush or Pump ends the process.
 */
#include "platform/wayland_host/Connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/sdl_host/SdlHost.h"

namespace platform {

namespace {

constexpr const char* kNoWindow = "No se puede abrir una ventana: ";

} // namespace

void CompositorLost() {
    std::fputs("ascuera: se perdió la conexión con el compositor de Wayland\n", stderr);
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers, so nothing touches the dead connection on the
    // way out.
    std::_Exit(1);
}

Connection::Connection() {
    display_ = wl_display_connect(nullptr);
    if (!display_) throw NoDisplayError(std::string(kNoWindow) + "el compositor de Wayland no contesta");
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistry, this);
    // Brings the globals, but the outputs are bound while it is being dispatched, so their modes
    // and scales need a further round trip or Pump.
    Roundtrip();
    // Only these three are required; the subcompositor and decoration manager may stay null and
    // the seat name 0.
    if (!compositor_ || !shm_ || !wmBase_) Fail("el compositor de Wayland no ofrece ventanas de escritorio");
}

Connection::~Connection() {
    // Null after a failed Roundtrip: Fail has disconnected already, and the proxies must not be
    // used.
    if (!display_) return;
    for (Output& o : outputs_) wl_output_destroy(o.output);
    if (decorationManager_) zxdg_decoration_manager_v1_destroy(decorationManager_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    // The destroy requests are only queued until this sends them.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void Connection::Roundtrip() {
    if (wl_display_roundtrip(display_) < 0) Fail("el compositor de Wayland no contesta");
}

void Connection::Fail(const char* why) {
    std::string line = std::string(kNoWindow) + why;
    // A constructor that throws gets no destructor call, so the connection is closed here.
    if (display_) wl_display_disconnect(display_);
    display_ = nullptr;
    throw NoDisplayError(line);
}

void Connection::Flush() {
    // EAGAIN means the socket is full for now; the rest stays queued for a later flush.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) CompositorLost();
}

void Connection::Pump(int timeoutMs) {
    // Preparing fails while undispatched events are queued, so they are dispatched first. Once it
    // succeeds, the read must be either carried out or cancelled, which each path below does.
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
    // Requests must leave before the wait, or the compositor could not answer them.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        CompositorLost();
    }
    pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
    int ready = ::poll(&connection, 1, timeoutMs);
    // A hang-up also counts as ready, and the read then reports the loss. A timeout or a signal
    // only cancels the read.
    if (ready > 0) {
        if (wl_display_read_events(display_) < 0) CompositorLost();
    } else {
        wl_display_cancel_read(display_);
    }
    // Reading only queues the events; the listeners run here.
    if (wl_display_dispatch_pending(display_) < 0) CompositorLost();
}

int Connection::Scale() const {
    int scale = 1;
    // The largest wins: outputs at 1 and 2 give 2, and no outputs give 1.
    for (const Output& o : outputs_) scale = std::max(scale, o.scale);
    return scale;
}

Size Connection::ScreenSize() const {
    for (const Output& o : outputs_)
        if (o.width > 0 && o.height > 0) return {o.width / std::max(1, o.scale), o.height / std::max(1, o.scale)};
    return {800, 600};
}

void Connection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
    auto* self = static_cast<Connection*>(data);
    const std::string_view which = interface;
    if (which == wl_compositor_interface.name) {
        // Binding above the announced version is a protocol error: 6 announced binds 4, 3 binds 3.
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
    } else if (which == wl_seat_interface.name && !self->seatName_) {
        self->seatName_ = name;
        self->seatVersion_ = version;
    } else if (which == wl_output_interface.name) {
        Output o;
        // Held to version 2, which brings the scale; the listener's two null entries belong to
        // later events and are never called.
        o.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<std::uint32_t>(version, 2)));
        self->outputs_.push_back(o);
        // The listener's data is the connection: an output's answers are matched by its proxy.
        wl_output_add_listener(o.output, &kOutput, self);
    }
}

void Connection::Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }

// The result points into a vector that Global may grow, so it is used within the callback and not
// kept.
Connection::Output* Connection::OutputOf(wl_output* output) {
    for (Output& o : outputs_)
        if (o.output == output) return &o;
    return nullptr;
}

void Connection::OutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                            std::int32_t) {
    Output* o = static_cast<Connection*>(data)->OutputOf(output);
    // An output may list several modes; only the current one gives its size.
    if (o && (flags & WL_OUTPUT_MODE_CURRENT)) {
        o->width = width;
        o->height = height;
    }
}

void Connection::OutputScale(void* data, wl_output* output, std::int32_t factor) {
    if (Output* o = static_cast<Connection*>(data)->OutputOf(output)) o->scale = std::max(1, factor);
}

} // namespace platform
