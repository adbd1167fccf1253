// Kept apart from the rest of the host: the X headers' macros clash with the platform's names. The X
// library is the one SDL has already loaded; its functions are looked up rather than linked, so the
// host adds no link dependency of its own.

#include "platform/sdl_host/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Looked up for each use, or held by what ends before SDL quits: SDL unloads the library when it quits, and a
// later SDL may load it elsewhere.
struct Xlib {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XChangeProperty) changeProperty = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XMapRaised) mapRaised = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XCreateImage) createImage = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XPutImage) putImage = nullptr;
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XQueryTree) queryTree = nullptr;
    void* handle = nullptr;
    bool ok = false;

    Xlib() {
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(handle, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(dlsym(handle, "XGetWindowProperty"));
        sendEvent = reinterpret_cast<decltype(sendEvent)>(dlsym(handle, "XSendEvent"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(handle, "XSync"));
        free = reinterpret_cast<decltype(free)>(dlsym(handle, "XFree"));
        changeProperty = reinterpret_cast<decltype(changeProperty)>(dlsym(handle, "XChangeProperty"));
        flush = reinterpret_cast<decltype(flush)>(dlsym(handle, "XFlush"));
        mapRaised = reinterpret_cast<decltype(mapRaised)>(dlsym(handle, "XMapRaised"));
        getWindowAttributes = reinterpret_cast<decltype(getWindowAttributes)>(dlsym(handle, "XGetWindowAttributes"));
        createImage = reinterpret_cast<decltype(createImage)>(dlsym(handle, "XCreateImage"));
        createGC = reinterpret_cast<decltype(createGC)>(dlsym(handle, "XCreateGC"));
        freeGC = reinterpret_cast<decltype(freeGC)>(dlsym(handle, "XFreeGC"));
        putImage = reinterpret_cast<decltype(putImage)>(dlsym(handle, "XPutImage"));
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(handle, "XOpenDisplay"));
        closeDisplay = reinterpret_cast<decltype(closeDisplay)>(dlsym(handle, "XCloseDisplay"));
        queryTree = reinterpret_cast<decltype(queryTree)>(dlsym(handle, "XQueryTree"));
        ok = internAtom && getWindowProperty && sendEvent && sync && free;
    }
    ~Xlib() {
        if (handle) dlclose(handle);
    }
    Xlib(const Xlib&) = delete;
    Xlib& operator=(const Xlib&) = delete;
};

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

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

// Xlib calls the handler on the thread that reads the connection, which is the host's one thread, or the
// message box's watcher for its own connection: its errors are about other clients' windows that went
// while it looked at them, and are no fault.
ErrorHandler previousHandler = nullptr;
IOErrorHandler previousIOHandler = nullptr;
std::atomic<Display*> watcherConnection = nullptr;
std::vector<unsigned long> forgotten; // X windows destroyed by the host, a few in a whole run

::Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

decltype(&XGetErrorText) errorText = nullptr;

// Any other error ends the program as Xlib's own handler does, with status 1, but in one line rather than
// five: an X server going away (its compositor died) often shows first as an error about a window.
int IgnoreForgottenWindows(Display* display, XErrorEvent* error) {
    if (display == watcherConnection.load()) return 0;
    if (std::find(forgotten.begin(), forgotten.end(), error->resourceid) != forgotten.end()) return 0;
    if (!errorText) return previousHandler ? previousHandler(display, error) : 0;
    char text[160] = "";
    errorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr,
                 "ascuera: error del servidor X: %s (petición %d, recurso 0x%lx)\n",
                 text,
                 static_cast<int>(error->request_code),
                 static_cast<unsigned long>(error->resourceid));
    std::exit(1);
}

// A connection that breaks (its server died, as when a compositor takes its X server with it) may show
// first here rather than as an error; Xlib's own handler says so in two lines. Nothing may be sent to that
// server any more, so no exit handler runs.
int ConnectionLost(Display*) {
    std::fputs("ascuera: se perdió la conexión con el servidor X\n", stderr);
    std::_Exit(1);
}

} // namespace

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

X11ErrorGuard::X11ErrorGuard() {
    // Loaded here, before SDL loads it, and held until after SDL has let it go: the handler is the library's.
    if (!SDL_getenv("DISPLAY")) return;
    library_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!library_) return;
    auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library_, "XSetErrorHandler"));
    if (!set) {
        dlclose(library_);
        library_ = nullptr;
        return;
    }
    errorText = reinterpret_cast<decltype(errorText)>(dlsym(library_, "XGetErrorText"));
    previousHandler = set(IgnoreForgottenWindows);
    if (auto setIO = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library_, "XSetIOErrorHandler")))
        previousIOHandler = setIO(ConnectionLost);
}

X11ErrorGuard::~X11ErrorGuard() {
    if (!library_) return;
    auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library_, "XSetErrorHandler"));
    set(previousHandler);
    previousHandler = nullptr;
    if (auto setIO = reinterpret_cast<decltype(&XSetIOErrorHandler)>(dlsym(library_, "XSetIOErrorHandler")))
        setIO(previousIOHandler);
    previousIOHandler = nullptr;
    errorText = nullptr;
    forgotten.clear();
    dlclose(library_);
}

void ForgetX11Window(SDL_Window* window) {
    if (::Window w = X11WindowOf(window)) forgotten.push_back(w);
}

// Held for the presenter's life: it ends with its window, before SDL quits.
struct X11Presenter::Calls {
    Xlib x;
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr; // over the surface's pixels, which stay SDL's
    ~Calls() {
        if (image) {
            image->data = nullptr;
            XDestroyImage(image);
        }
        if (gc) x.freeGC(display, gc);
    }
};

std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window* window, SDL_Surface* surface) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !surface || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    auto x = std::make_unique<Calls>();
    const Xlib& lib = x->x;
    if (!lib.handle || !lib.getWindowAttributes || !lib.createImage || !lib.createGC || !lib.putImage || !lib.flush ||
        !lib.freeGC)
        return nullptr;
    x->display = info.info.x11.display;
    x->window = info.info.x11.window;
    XWindowAttributes attributes{};
    if (!lib.getWindowAttributes(x->display, x->window, &attributes) || !attributes.visual) return nullptr;
    // The server reads the pixels as they lie only where its byte order is the host's, and where the surface
    // has the window's own layout.
    const SDL_PixelFormat& format = *surface->format;
    const int hostOrder = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    if (ImageByteOrder(x->display) != hostOrder || attributes.visual->red_mask != format.Rmask ||
        attributes.visual->green_mask != format.Gmask || attributes.visual->blue_mask != format.Bmask)
        return nullptr;
    x->image = lib.createImage(x->display,
                               attributes.visual,
                               static_cast<unsigned>(attributes.depth),
                               ZPixmap,
                               0,
                               static_cast<char*>(surface->pixels),
                               static_cast<unsigned>(surface->w),
                               static_cast<unsigned>(surface->h),
                               32,
                               surface->pitch);
    if (!x->image || x->image->bits_per_pixel != format.BitsPerPixel) return nullptr;
    x->gc = lib.createGC(x->display, x->window, 0, nullptr);
    if (!x->gc) return nullptr;
    std::unique_ptr<X11Presenter> presenter(new X11Presenter);
    presenter->window_ = window;
    presenter->surface_ = surface;
    presenter->pixels_ = surface->pixels;
    presenter->width_ = surface->w;
    presenter->height_ = surface->h;
    presenter->pitch_ = surface->pitch;
    presenter->x_ = std::move(x);
    return presenter;
}

X11Presenter::~X11Presenter() = default;

bool X11Presenter::Serves(const SDL_Window* window, const SDL_Surface* surface) const {
    return window == window_ && surface == surface_ && surface->pixels == pixels_ && surface->w == width_ &&
           surface->h == height_ && surface->pitch == pitch_;
}

void X11Presenter::Present(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        x_->x.putImage(x_->display,
                       x_->window,
                       x_->gc,
                       x_->image,
                       r.x,
                       r.y,
                       r.x,
                       r.y,
                       static_cast<unsigned>(r.w),
                       static_cast<unsigned>(r.h));
    }
    x_->x.flush(x_->display);
}

struct X11MessageBoxWatch::State {
    Xlib x;
    Display* d = nullptr;
    std::string caption;
    std::vector<::Window> before;
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;

    // The text of a name property, empty where the window has none (or has gone).
    std::string Name(::Window w, Atom property) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        std::string name;
        if (x.getWindowProperty(
                d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            data) {
            if (format == 8) name.assign(reinterpret_cast<const char*>(data), items);
            x.free(data);
        }
        return name;
    }

    std::vector<::Window> Children(::Window w) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        std::vector<::Window> out;
        if (x.queryTree(d, w, &root, &parent, &children, &count) && children) {
            out.assign(children, children + count);
            x.free(children);
        }
        return out;
    }

    // A window made since the watch began, named by the caption: at the top, or in the frame that a
    // window manager put around it.
    ::Window Find() {
        const Atom netName = x.internAtom(d, "_NET_WM_NAME", False);
        for (::Window top : Children(DefaultRootWindow(d))) {
            if (std::find(before.begin(), before.end(), top) != before.end()) continue;
            std::vector<::Window> candidates = Children(top);
            candidates.insert(candidates.begin(), top);
            for (::Window w : candidates) {
                if (Name(w, netName) == caption || Name(w, XA_WM_NAME) == caption) return w;
            }
        }
        return 0;
    }

    void Close(::Window box) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = box;
        close.xclient.message_type = x.internAtom(d, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(x.internAtom(d, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        x.sendEvent(d, box, False, NoEventMask, &close);
        x.flush(d);
    }

    void Watch(int seconds) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
        Clock::time_point asked{};
        ::Window box = 0;
        std::unique_lock lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop; })) {
            if (!box) box = Find();
            if (box) {
                XWindowAttributes attributes;
                if (x.getWindowAttributes(d, box, &attributes) && attributes.map_state == IsViewable) return;
                // A window manager that is still starting can drop the box's one request to be mapped.
                if (Clock::now() - asked >= std::chrono::seconds(1)) {
                    x.mapRaised(d, box);
                    x.flush(d);
                    asked = Clock::now();
                }
            }
            if (Clock::now() >= deadline) {
                if (box) Close(box);
                std::fprintf(stderr,
                             "ascuera: la caja de mensaje \"%s\" no se mostró en %d s%s\n",
                             caption.c_str(),
                             seconds,
                             box ? "; se cierra sin respuesta" : "");
                return;
            }
        }
    }
};

X11MessageBoxWatch::X11MessageBoxWatch(const std::string& caption, int seconds) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    auto state = std::make_unique<State>();
    Xlib& x = state->x;
    if (!x.ok || !x.openDisplay || !x.closeDisplay || !x.queryTree || !x.getWindowAttributes || !x.mapRaised ||
        !x.flush) {
        return;
    }
    state->d = x.openDisplay(nullptr);
    if (!state->d) return;
    watcherConnection = state->d;
    state->caption = caption;
    state->before = state->Children(DefaultRootWindow(state->d));
    state->thread = std::thread([s = state.get(), seconds] { s->Watch(seconds); });
    state_ = std::move(state);
}

X11MessageBoxWatch::~X11MessageBoxWatch() {
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    state_->thread.join();
    watcherConnection = nullptr;
    state_->x.closeDisplay(state_->d);
}

#else

bool EstimateX11Frame(SDL_Window*, FrameExtents&) { return false; }
bool MapX11Window(SDL_Window*) { return true; }
void MarkX11Dialog(SDL_Window*) {}
bool SetX11Icon(SDL_Window*, const unsigned int*, int, int) { return false; }
bool X11Answers() { return false; }
int X11ConnectionOf(SDL_Window*) { return -1; }
X11ErrorGuard::X11ErrorGuard() {}
X11ErrorGuard::~X11ErrorGuard() {}
void ForgetX11Window(SDL_Window*) {}
struct X11Presenter::Calls {};
std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window*, SDL_Surface*) { return nullptr; }
X11Presenter::~X11Presenter() = default;
bool X11Presenter::Serves(const SDL_Window*, const SDL_Surface*) const { return false; }
void X11Presenter::Present(const SDL_Rect*, int) {}
struct X11MessageBoxWatch::State {};
X11MessageBoxWatch::X11MessageBoxWatch(const std::string&, int) {}
X11MessageBoxWatch::~X11MessageBoxWatch() = default;

#endif

} // namespace platform
