/*
 * Talks to the X server from connections separate from SDL's: it sends client messages, polls and
 * deletes root-window properties, counts wake-up messages and icon changes, and runs a minimal
 * window manager on a thread. The one-shot helpers open a connection and close it before
 * returning. Wake-up counting and icon watching instead keep their state in file-level variables
 * between a start and a stop call, so one watch of each kind can run at a time. The window manager
 * keeps its connection, pipe and thread in the object, and its destructor takes them down.
 */
#include "tests/sdl/XCierre.h"

#include <X11/Xlib.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <poll.h>

#include <chrono>
#include <cstring>
#include <initializer_list>
#include <map>
#include <thread>

bool SendCloseRequest(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    Status sent = XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    XCloseDisplay(display);
    // XSendEvent returns zero only when the event can't be put in wire form, so true says nothing
    // about whether the window exists or reacted.
    return sent != 0;
}

bool WaitForRootProperty(const char* name, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Atom property = XInternAtom(display, name, False);
    bool has = false;
    // The property is looked for at least once, even with a timeout of 0. The count is of sleeps,
    // not of clock time, so the round trips make the real wait somewhat longer than timeoutMs.
    for (int waited = 0; !has && waited <= timeoutMs; ++waited) {
        int count = 0;
        Atom* atoms = XListProperties(display, DefaultRootWindow(display), &count);
        for (int i = 0; i < count; ++i) has = has || atoms[i] == property;
        if (atoms) XFree(atoms);
        if (!has) usleep(1000);
    }
    XCloseDisplay(display);
    return has;
}

void ForgetWindowManager() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    // Deleting a property that isn't there does nothing, so this works whether or not a manager
    // left them behind.
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
        XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False));
    XCloseDisplay(display);
}

void SendMessageAndSync(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "ASCUERA_PRUEBA", False);
    message.xclient.format = 8;
    XSendEvent(display, window, False, NoEventMask, &message);
    XSync(display, False);
    XCloseDisplay(display);
}

void SendMessageToAGoneWindowOfItsOwn() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    ::Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    // Requests on different connections have no order between them, so the destruction must be
    // finished before another connection names the window.
    XSync(display, False);
    XCloseDisplay(display);
    SendMessageAndSync(gone);
}

namespace {

int wakeups = 0;

// Runs as an SDL event watch, whose return value SDL ignores. The atom's name is asked on the
// connection the event came from.
int CountWakeup(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type != ClientMessage) return 0;
    if (char* name = XGetAtomName(x.xclient.display, x.xclient.message_type)) {
        if (std::strcmp(name, "_SDL_WAKEUP") == 0) ++wakeups;
        XFree(name);
    }
    return 0;
}

} // namespace

void StartCountingWakeups() {
    wakeups = 0;
    // SDL leaves these events off by default; without this the watch would see no X messages.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(CountWakeup, nullptr);
}

int StopCountingWakeups() {
    SDL_DelEventWatch(CountWakeup, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    return wakeups;
}

namespace {
Display* iconWatcher = nullptr;
::Window iconWindow = 0;
} // namespace

void StartWatchingIcon(unsigned long window) {
    iconWatcher = XOpenDisplay(nullptr);
    if (!iconWatcher) return;
    iconWindow = window;
    XSelectInput(iconWatcher, iconWindow, PropertyChangeMask);
    // The server must have registered the selection before the caller sets the icon on another
    // connection, or the first change could go unseen.
    XSync(iconWatcher, False);
}

// Alternates between draining the notifications and asking the property's size until it is large
// enough. With wholeItems of 0 or less the size is never asked and items stays 0.
IconChanges StopWatchingIcon(long wholeItems) {
    IconChanges seen;
    if (!iconWatcher) return seen;
    const Atom icon = XInternAtom(iconWatcher, "_NET_WM_ICON", False);
    // Every change the server made reaches this connection before the answer to a round trip made after it.
    auto countChanges = [&] {
        XSync(iconWatcher, False);
        while (XPending(iconWatcher) > 0) {
            XEvent event;
            XNextEvent(iconWatcher, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == icon &&
                event.xproperty.state == PropertyNewValue)
                ++seen.changes;
        }
    };
    // The program's requests come on a connection of their own, which a busy server may read after this
    // one's: look for 5 s at most until the icon is whole.
    for (int tries = 0; tries < 500 && seen.items < wholeItems; ++tries) {
        if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        countChanges();
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(
                iconWatcher, iconWindow, icon, 0, 0, False, AnyPropertyType, &type, &format, &items, &after, &data) ==
            Success) {
            // A length of 0 was requested, so no data comes and `after` holds the whole size in
            // bytes, 4 to an item. A 16x16 icon has 2 + 256 = 258 items, so 1032 bytes; an absent
            // property gives 0.
            seen.items = static_cast<long>(after / 4);
            if (data) XFree(data);
        }
    }
    // Picks up changes that arrived after the loop's last drain.
    countChanges();
    XCloseDisplay(iconWatcher);
    iconWatcher = nullptr;
    return seen;
}

namespace {

// Xlib error handlers get no user pointer, so the result is passed back through this variable.
bool anotherManager = false;

int NoteAnotherManager(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) anotherManager = true;
    return 0;
}

} // namespace

struct TestWindowManager::Thread {
    std::thread thread;
};

// X lets only one client select SubstructureRedirectMask on the root window; a second gets
// BadAccess. The sync brings that error in while the temporary handler is still installed. On
// failure running_ stays false and nothing is left open.
TestWindowManager::TestWindowManager(int mapAt) : mapAt_(mapAt) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    anotherManager = false;
    XErrorHandler before = XSetErrorHandler(NoteAnotherManager);
    XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    XSetErrorHandler(before);
    if (anotherManager || pipe(stop_) != 0) {
        XCloseDisplay(d);
        return;
    }
    display_ = d;
    running_ = true;
    thread_ = new Thread;
    thread_->thread = std::thread([this, d] {
        std::map<Window, int> requests;
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stop_[0], POLLIN, 0}};
        for (;;) {
            // Xlib may already have read events into its own queue, where poll on the socket can't
            // see them, so the queue is emptied before each sleep.
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == MapRequest) {
                    // Requests are counted per window and only the exact count maps it: with mapAt
                    // 2 the first is ignored, the second maps and a third is ignored. The count
                    // starts at 1, so 0 never matches.
                    if (++requests[e.xmaprequest.window] == mapAt_) XMapWindow(d, e.xmaprequest.window);
                } else if (e.type == ConfigureRequest) {
                    const XConfigureRequestEvent& r = e.xconfigurerequest;
                    XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
                    // The redirect keeps the server from applying the request itself, so it is
                    // granted here as asked; value_mask tells which fields count.
                    XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &c);
                }
                XFlush(d);
            }
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
        }
    });
}

TestWindowManager::~TestWindowManager() {
    if (!running_) return;
    const char end = 0;
    (void)!write(stop_[1], &end, 1);
    // The thread uses the connection and the pipe until it returns, so both are closed only after
    // the join.
    thread_->thread.join();
    delete thread_;
    close(stop_[0]);
    close(stop_[1]);
    XCloseDisplay(static_cast<Display*>(display_));
}
