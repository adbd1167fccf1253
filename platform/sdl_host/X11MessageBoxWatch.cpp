// Kept apart from the rest of the host: the X headers' macros clash with the platform's names.

#include "platform/sdl_host/X11MessageBoxWatch.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl_host/X11ErrorGuard.h"
#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/sdl_host/X11Library.h"
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

// Runs a helper thread beside a message box that blocks its caller, polling the X server over a
// connection of its own until the box is viewable, the time is up or the watch ends. The
// constructor records the top-level windows that already exist before the thread starts, so the
// search considers only newer ones. From then until the join in the destructor, only the thread
// uses the connection. The mutex guards `stop`, and the thread holds it except while waiting, so
// ending the watch waits for the current round to finish.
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
        // The length counts 32-bit units, so at most 4096 bytes of a name are read.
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
        // A failed query, or a window with no children, gives an empty list; Xlib allocates the
        // array, so it is copied and freed here.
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
            // One level down is enough for a box whose frame is a direct child of the root; deeper
            // nesting is not searched.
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
        // With an empty event mask the message goes to the client that created the window, so
        // SDL's own loop receives the close request.
        x.sendEvent(d, box, False, NoEventMask, &close);
        x.flush(d);
    }

    void Watch(int seconds) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
        // The clock's epoch, normally long past, so the first round that finds the box unmapped
        // asks at once; later requests are a second apart.
        Clock::time_point asked{};
        ::Window box = 0;
        std::unique_lock lock(mutex);
        // True only once `stop` is set; a timeout gives false and runs another round, about ten a
        // second.
        while (!wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop; })) {
            if (!box) box = Find();
            if (box) {
                XWindowAttributes attributes;
                // Viewable also requires every ancestor to be mapped, so a box inside an unmapped
                // frame still counts as not shown.
                if (x.getWindowAttributes(d, box, &attributes) && attributes.map_state == IsViewable) return;
                // A window manager that is still starting can drop the box's one request to be mapped.
                if (Clock::now() - asked >= std::chrono::seconds(1)) {
                    x.mapRaised(d, box);
                    x.flush(d);
                    asked = Clock::now();
                }
            }
            // Checked after the search, so a box that became viewable in the last round is left
            // open.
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
    X11ErrorGuard::IgnoreErrorsOf(state->d);
    state->caption = caption;
    // Must come before the caller shows the box: a box already in this list would be skipped by
    // the search.
    state->before = state->Children(DefaultRootWindow(state->d));
    // The raw pointer stays valid when `state_` takes ownership, since the State itself does not
    // move.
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
    // Needed even if the watch returned early, since destroying a joinable thread ends the
    // program; the connection may close only afterwards.
    state_->thread.join();
    X11ErrorGuard::IgnoreErrorsOf(nullptr);
    state_->x.closeDisplay(state_->d);
}

#else

struct X11MessageBoxWatch::State {};
X11MessageBoxWatch::X11MessageBoxWatch(const std::string&, int) {}
X11MessageBoxWatch::~X11MessageBoxWatch() = default;

#endif

} // namespace platform
