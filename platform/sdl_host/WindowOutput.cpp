// The one place that knows which display systems there are.

#include "platform/sdl_host/WindowOutput.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl_host/DisplayOutputs.h"
#include "platform/sdl_host/SurfaceOutput.h"

namespace platform {

std::unique_ptr<WindowOutput> WindowOutput::For(SDL_Window* window, Shared& shared) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info)) {
        if (info.subsystem == SDL_SYSWM_X11) return X11OutputFor(window);
        if (info.subsystem == SDL_SYSWM_WAYLAND) return WaylandOutputFor(window, shared);
    }
    return std::make_unique<SurfaceOutput>(window);
}

WindowOutput::~WindowOutput() { SDL_DestroyWindow(window_); }

void WindowOutput::SetIcon(const Bitmap& argb) {
    // SDL copies the pixels into the window's property; the surface only lends them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Xrgb*>(argb.Pixels().data()),
                                                              argb.Width(),
                                                              argb.Height(),
                                                              32,
                                                              argb.Width() * static_cast<int>(sizeof(Xrgb)),
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void WindowOutput::Hide() { SDL_HideWindow(window_); }

} // namespace platform
