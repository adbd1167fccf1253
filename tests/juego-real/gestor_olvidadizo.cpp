// A window manager that drops the first request to map each window and answers the later ones, as one
// that is still starting does: a program that waits for its window to be mapped after one request waits
// for ever. It puts no frame around windows and lets them be configured as they ask. Prints "listo" once it
// has the screen, and ends with its X server or by a signal.
#include <X11/Xlib.h>

#include <cstdio>
#include <set>

namespace {

bool otroGestor = false;

// The selection of the root window's redirection fails when another window manager has it; a request about
// a window that has gone meanwhile is no fault.
int AlFallar(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) otroGestor = true;
    return 0;
}

} // namespace

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "gestor_olvidadizo: no X server\n");
        return 1;
    }
    XSetErrorHandler(AlFallar);
    Window raiz = DefaultRootWindow(d);
    XSelectInput(d, raiz, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (otroGestor) {
        std::fprintf(stderr, "gestor_olvidadizo: another window manager runs\n");
        return 1;
    }
    std::printf("listo\n");
    std::fflush(stdout);

    std::set<Window> pedidas;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) {
            if (!pedidas.insert(e.xmaprequest.window).second) XMapWindow(d, e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = e.xconfigurerequest;
            XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &c);
        } else if (e.type == DestroyNotify) {
            pedidas.erase(e.xdestroywindow.window);
        }
        XFlush(d);
    }
}
