// Kept apart from the rest of the host: the X headers' macros clash with the platform's names.

#include "platform/sdl_host/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/forms/DesktopScale.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/sdl_host/X11Library.h"
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The 32-bit items of a property (longs on the client side), at most `count` of them.
int ReadLongs(const Xlib& x, Display* d, ::Window w, Atom property, Atom type, long* out, int count) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (x.getWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &format, &items, &after, &data) !=
            Success ||
        !data) {
        return 0;
    }
    int n = 0;
    if (actualType == type && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        if (count < 0) {
            // Membership test: out[0] is the value looked for.
            for (unsigned long i = 0; i < items; ++i)
                if (values[i] == out[0]) n = 1;
        } else {
            for (; n < count && static_cast<unsigned long>(n) < items; ++n) out[n] = values[n];
        }
    }
    x.free(data);
    return n;
}

} // namespace

bool EstimateX11Frame(SDL_Window* window, FrameExtents& frame) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Xlib x;
    if (!x.ok) return false;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    ::Window root = DefaultRootWindow(d);

    // Only a window manager that says it answers the request is asked: without one nobody would answer.
    long wanted = static_cast<long>(x.internAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False));
    if (!ReadLongs(x, d, root, x.internAtom(d, "_NET_SUPPORTED", False), XA_ATOM, &wanted, -1)) return false;

    Atom extents = x.internAtom(d, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = w;
    request.xclient.message_type = static_cast<Atom>(wanted);
    request.xclient.format = 32;

    // The answer is a property on the window; a running window manager sets it at once. One that is
    // still starting (it announces itself before it reads its theme) drops a request and answers only a
    // later one, so the request is repeated for a while.
    for (int attempt = 0; attempt < 150; ++attempt) {
        if (attempt % 10 == 0) x.sendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        x.sync(d, False);
        long values[4];
        if (ReadLongs(x, d, w, extents, XA_CARDINAL, values, 4) == 4) {
            frame = {static_cast<int>(values[0]),
                     static_cast<int>(values[1]),
                     static_cast<int>(values[2]),
                     static_cast<int>(values[3])};
            return true;
        }
        timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

bool MapX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Xlib x;
    if (!x.ok || !x.mapRaised || !x.getWindowAttributes) return true;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    // A window manager maps the window at once; one that is still starting can drop the request, and a
    // later one is answered. Asking the attributes is a round trip, so each look sees the server's present.
    for (int attempt = 0; attempt < 2500; ++attempt) {
        XWindowAttributes attributes;
        if (x.getWindowAttributes(d, w, &attributes) && attributes.map_state != IsUnmapped) return true;
        if (attempt % 50 == 0) x.mapRaised(d, w);
        timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void MarkX11Dialog(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Xlib x;
    if (!x.ok || !x.changeProperty) return;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    // Before the window is mapped its own properties are what the window manager reads; SDL's transient
    // hint names the owner. SDL wrote a normal type and an empty state at creation: both are replaced.
    Atom type = x.internAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    x.changeProperty(d,
                     w,
                     x.internAtom(d, "_NET_WM_WINDOW_TYPE", False),
                     XA_ATOM,
                     32,
                     PropModeReplace,
                     reinterpret_cast<const unsigned char*>(&type),
                     1);
    Atom state[] = {x.internAtom(d, "_NET_WM_STATE_MODAL", False),
                    x.internAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False),
                    x.internAtom(d, "_NET_WM_STATE_SKIP_PAGER", False)};
    x.changeProperty(d,
                     w,
                     x.internAtom(d, "_NET_WM_STATE", False),
                     XA_ATOM,
                     32,
                     PropModeReplace,
                     reinterpret_cast<const unsigned char*>(state),
                     3);
    x.sync(d, False);
}

bool SetX11Icon(SDL_Window* window, const unsigned int* argb, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (width <= 0 || height <= 0 || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Xlib x;
    if (!x.ok || !x.changeProperty || !x.flush) return false;
    Display* d = info.info.x11.display;
    ::Window w = info.info.x11.window;
    Atom icon = x.internAtom(d, "_NET_WM_ICON", False);
    // Format 32 items are longs on the client side: the width and the height, then one per pixel.
    const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<long> items(2 + total);
    items[0] = width;
    items[1] = height;
    std::copy(argb, argb + total, items.begin() + 2);
    x.changeProperty(d,
                     w,
                     icon,
                     XA_CARDINAL,
                     32,
                     PropModeReplace,
                     reinterpret_cast<unsigned char*>(items.data()),
                     static_cast<int>(items.size()));
    x.flush(d);
    return true;
}

bool X11Answers() {
    if (!SDL_getenv("DISPLAY")) return false;
    void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    auto open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(handle, "XOpenDisplay"));
    auto close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(handle, "XCloseDisplay"));
    Display* d = open && close ? open(nullptr) : nullptr;
    if (d) close(d);
    dlclose(handle);
    return d != nullptr;
}

int X11ConnectionOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

int X11DesktopScaleOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 1;
    // The resources as the server held them when SDL connected: read then, asked of no one now.
    const char* resources = nullptr;
    if (void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto read = reinterpret_cast<decltype(&XResourceManagerString)>(dlsym(x11, "XResourceManagerString"))) {
            resources = read(info.info.x11.display);
        }
        dlclose(x11);
    }
    return X11DesktopScale(std::getenv("GDK_SCALE"), resources ? resources : "");
}

#else

int X11DesktopScaleOf(SDL_Window*) { return 1; }
bool EstimateX11Frame(SDL_Window*, FrameExtents&) { return false; }
bool MapX11Window(SDL_Window*) { return true; }
void MarkX11Dialog(SDL_Window*) {}
bool SetX11Icon(SDL_Window*, const unsigned int*, int, int) { return false; }
bool X11Answers() { return false; }
int X11ConnectionOf(SDL_Window*) { return -1; }

#endif

} // namespace platform
