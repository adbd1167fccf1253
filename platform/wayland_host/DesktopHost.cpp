#include "platform/wayland_host/DesktopHost.h"

#include <dlfcn.h>
#include <wayland-client.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/forms/DisplayPath.h"
#include "platform/sdl_host/SdlHost.h"
#include "platform/wayland_host/WaylandHost.h"

namespace platform {

namespace {

// Only the names of the compositor's globals are read, on a connection of its own closed again.
void AskCompositor(DisplayOffer& offer) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return;
    wl_registry* registry = wl_display_get_registry(display);
    static constexpr wl_registry_listener listener{
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            auto* o = static_cast<DisplayOffer*>(data);
            const std::string_view which = interface;
            if (which == "zxdg_decoration_manager_v1") o->decorations = true;
            if (which == "wl_seat") o->seat = true;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &offer);
    offer.waylandReached = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

// Whether the X server that DISPLAY names accepts a connection; the X library is looked up, not linked, as
// a Wayland session may have none.
bool XAnswers() {
    if (!std::getenv("DISPLAY")) return false;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    auto open = reinterpret_cast<Open>(dlsym(library, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(dlsym(library, "XCloseDisplay"));
    void* display = open && close ? open(nullptr) : nullptr;
    if (display) close(display);
    dlclose(library);
    return display != nullptr;
}

} // namespace

std::unique_ptr<Host> CreateDesktopHost() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && *forced) {
        if (std::string_view(forced) == "wayland") return CreateWaylandHost();
        return CreateSdlHost();
    }
    // Without its runtime folder the Wayland library prints a complaint of its own beside the program's line.
    if (!std::getenv("WAYLAND_DISPLAY") || !std::getenv("XDG_RUNTIME_DIR")) return CreateSdlHost();
    DisplayOffer offer;
    AskCompositor(offer);
    offer.xAnswers = XAnswers();
    // The SDL host is told what was found here rather than asking both servers again.
    std::string why;
    const std::string order = VideoDriverOrder(offer, why);
    if (!ServedByOwnWayland(nullptr, offer)) return CreateSdlHost(order);
    try {
        return CreateWaylandHost();
    } catch (const NoDisplayError&) {
        // The X server serves the program where the compositor could not; it says nothing when that works.
        if (offer.xAnswers) return CreateSdlHost(order);
        throw;
    }
}

} // namespace platform
