// Prints the picture of the pointer that the X server shows now, as its size, hot spot and a hash of its
// pixels: two positions show the same pointer when they print the same line.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <cstdio>

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "puntero: no X server\n");
        return 1;
    }
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c) {
        std::fprintf(stderr, "puntero: the server gives no pointer picture\n");
        return 1;
    }
    std::uint64_t hash = 1469598103934665603u;
    for (int i = 0; i < c->width * c->height; ++i) hash = (hash ^ (c->pixels[i] & 0xFFFFFFFFu)) * 1099511628211u;
    std::printf("%dx%d+%d+%d %016llx\n", c->width, c->height, c->xhot, c->yhot, static_cast<unsigned long long>(hash));
    XFree(c);
    XCloseDisplay(d);
    return 0;
}
