#pragma once
// The X library that SDL has already loaded, its functions looked up rather than linked, so that the host adds
// no link dependency of its own. Only the host's X11 files include this: the X headers' macros clash with the
// platform's names.

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace platform {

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

} // namespace platform
