#include "platform/sdl_host/SdlVideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/forms/DisplayPath.h"
#include "platform/sdl_host/NoDisplayError.h"
#include "platform/sdl_host/SdlWayland.h"
#include "platform/sdl_host/X11Window.h"

namespace platform {

namespace {

bool InitVideo() {
    // The session-bus connection comes first and sees the environment as it is: it may start a bus.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return false;
    // Xlib reads the whole keyboard compose table when SDL opens its input method, some 14 ms for a
    // game that reads no text: the table is empty for that one call, and the environment is put back
    // before anything else of this process, or any child of it, could see the change.
    const char* own = SDL_getenv("XCOMPOSEFILE");
    const std::optional<std::string> before = own ? std::optional<std::string>(own) : std::nullopt;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (before) {
        setenv("XCOMPOSEFILE", before->c_str(), 1);
    } else {
        unsetenv("XCOMPOSEFILE");
    }
    return up;
}

// Left to itself SDL falls back to an offscreen driver when there is no display and the program would
// run with no window and no word: the real ones are asked for unless the user chose a driver. Wayland
// is reached through XDG_RUNTIME_DIR; without it the Wayland library only prints a complaint of its own
// beside the program's one line.
std::string DriverOrder() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return {};
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY"), runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (!wayland || !runtime) return wayland || runtime ? "x11,wayland" : "x11";
    DisplayOffer offer;
    AskWayland(offer);
    offer.xAnswers = X11Answers();
    std::string why;
    std::string order = VideoDriverOrder(offer, why);
    if (order.empty()) throw NoDisplayError::Because(why);
    return order;
}

void SetHints(const std::string& order) {
    if (!order.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, order.c_str());
    // Ctrl+C and SIGTERM end the program as they do any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL 2.26 hands the decoration library's late configure events of a closed window to memory it
    // has freed, and the program crashes at a window's close: decorations only where the compositor
    // draws them itself.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"); // a window, not a full-screen game
    // On X11 the window surface is shared memory the server reads, but without this hint SDL still goes
    // through OpenGL for it; a Wayland window is never shown through its window surface here.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

} // namespace

void StartSdlVideo(const std::string& driverOrder) {
    // A busy X server can refuse a connection for a moment: where a display is named, try again briefly.
    // SDL_Quit clears the hints, so they are given again before each attempt.
    bool named = SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
    const std::string order = driverOrder.empty() ? DriverOrder() : driverOrder;
    for (int attempt = 1; SetHints(order), !InitVideo(); ++attempt) {
        std::string why = SDL_GetError();
        SDL_Quit();
        if (!named || attempt == 5) {
            throw NoDisplayError::Because("no hay pantalla disponible (" + why + ")");
        }
        SDL_Delay(20u * attempt);
    }
}

} // namespace platform
