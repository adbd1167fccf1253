#include "tests/sdl/XCierre.h"

#include <X11/Xlib.h>

#include <initializer_list>
#include <unistd.h>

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
    Status sent = XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    XCloseDisplay(display);
    return sent != 0;
}

bool WaitForRootProperty(const char* name, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    Atom property = XInternAtom(display, name, False);
    bool has = false;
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
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"})
        XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False));
    XCloseDisplay(display);
}
