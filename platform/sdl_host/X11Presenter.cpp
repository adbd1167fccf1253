// Kept apart from the rest of the host: the X headers' macros clash with the platform's names.

#include "platform/sdl_host/X11Presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <utility>

#if defined(SDL_VIDEO_DRIVER_X11)
#include "platform/sdl_host/X11Library.h"
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

// Held for the presenter's life: it ends with its window, before SDL quits.
struct X11Presenter::Calls {
    Xlib x;
    // Display and window belong to SDL and are only borrowed; the graphics context and the image
    // header are made in For and released below.
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr; // over the surface's pixels, which stay SDL's
    ~Calls() {
        if (image) {
            // XDestroyImage frees the data along with the header, so the pointer is cleared first
            // and SDL keeps its pixels.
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
    // Filled step by step: when a check below fails, its destructor releases what was made so far.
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
    // The image keeps the pointer, not a copy, so each Present sends what the surface holds at
    // that moment.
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
    // Depth counts only the significant bits: depth 24 is commonly stored as 32 bits per pixel.
    // Xlib picks the storage size, so it must match the surface's before pixels are read by it.
    if (!x->image || x->image->bits_per_pixel != format.BitsPerPixel) return nullptr;
    x->gc = lib.createGC(x->display, x->window, 0, nullptr);
    if (!x->gc) return nullptr;
    std::unique_ptr<X11Presenter> presenter(new X11Presenter);
    presenter->window_ = window;
    presenter->surface_ = surface;
    // What the image was built from; Serves compares a surface with these copies.
    presenter->pixels_ = surface->pixels;
    presenter->width_ = surface->w;
    presenter->height_ = surface->h;
    presenter->pitch_ = surface->pitch;
    presenter->x_ = std::move(x);
    return presenter;
}

// Defaulted here because unique_ptr needs Calls complete to delete it.
X11Presenter::~X11Presenter() = default;

bool X11Presenter::Serves(const SDL_Window* window, const SDL_Surface* surface) const {
    // The surface pointer is compared before it is read, and For never stores a null one, so a
    // null surface gives false.
    return window == window_ && surface == surface_ && surface->pixels == pixels_ && surface->w == width_ &&
           surface->h == height_ && surface->pitch == pitch_;
}

void X11Presenter::Present(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // Source and destination share one corner: a rectangle at (10, 20) of the surface lands at
        // (10, 20) of the window. Width and height must not be negative, as they are cast to
        // unsigned.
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
    // One flush writes out the queued requests of the whole batch without waiting for a reply.
    x_->x.flush(x_->display);
}

#else

struct X11Presenter::Calls {};
// No presenter is ever made in this build, so the members below only satisfy the linker.
std::unique_ptr<X11Presenter> X11Presenter::For(SDL_Window*, SDL_Surface*) { return nullptr; }
X11Presenter::~X11Presenter() = default;
bool X11Presenter::Serves(const SDL_Window*, const SDL_Surface*) const { return false; }
void X11Presenter::Present(const SDL_Rect*, int) {}

#endif

} // namespace platform
