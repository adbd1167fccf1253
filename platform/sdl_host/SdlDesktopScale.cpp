// Apart from the rest of the host for the X headers' macros; the X library is the one SDL has loaded.

#include "platform/sdl_host/SdlDesktopScale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "platform/forms/DesktopScale.h"

namespace platform {

namespace {

int X11Scale([[maybe_unused]] const SDL_SysWMinfo& info) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The resources as the server held them when SDL connected: read then, asked of no one now.
    const char* resources = nullptr;
    if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto read = reinterpret_cast<decltype(&XResourceManagerString)>(dlsym(x11, "XResourceManagerString"))) {
            resources = read(info.info.x11.display);
        }
        dlclose(x11);
    }
    return X11DesktopScale(std::getenv("GDK_SCALE"), resources ? resources : "");
#else
    return 1;
#endif
}

// SDL gives a Wayland output's logical size as the desktop mode and its own pixels as the first mode.
int WaylandScale(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode logical, native;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &logical) != 0 ||
        SDL_GetDisplayMode(display, 0, &native) != 0 || logical.w <= 0 || logical.h <= 0) {
        return 1;
    }
    return std::max(1, std::min(native.w / logical.w, native.h / logical.h));
}

} // namespace

int DesktopScaleOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return 1;
    if (info.subsystem == SDL_SYSWM_X11) return X11Scale(info);
    if (info.subsystem == SDL_SYSWM_WAYLAND) return WaylandScale(window);
    return 1;
}

} // namespace platform
