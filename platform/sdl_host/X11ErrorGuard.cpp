// Kept apart from the rest of the host: the X headers' macros clash with the platform's names.

#include "platform/sdl_host/X11ErrorGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

// Xlib calls the handler on the thread that reads the connection, which is the host's one thread, or the
// message box's watcher for its own connection: its errors are about other clients' windows that went
// while it looked at them, and are no fault.
ErrorHandler previousHandler = nullptr;
IOErrorHandler previousIOHandler = nullptr;
std::atomic<const void*> watcherConnection = nullptr;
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

void X11ErrorGuard::IgnoreErrorsOf(const void* connection) { watcherConnection = connection; }

#else

X11ErrorGuard::X11ErrorGuard() {}
X11ErrorGuard::~X11ErrorGuard() {}
void X11ErrorGuard::IgnoreErrorsOf(const void*) {}
void ForgetX11Window(SDL_Window*) {}

#endif

} // namespace platform
