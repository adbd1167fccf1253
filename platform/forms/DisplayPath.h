#pragma once
// Which host and display server a desktop is served by, chosen once at start from what its display
// servers offer. A Wayland compositor that draws title bars itself (server-side decorations) serves the
// program's windows through our own Wayland host; one that draws none leaves that to the client, so where
// an X server runs beside it the window goes there through SDL and its window manager frames it, as the
// common toolkits decide on such a desktop; with no X server our Wayland host draws the title bar itself.

#include <string>

namespace platform {

struct DisplayOffer {
    bool waylandReached = false; // the compositor that WAYLAND_DISPLAY names answered
    bool decorations = false;    // it draws title bars itself
    bool seat = false;           // it has a seat, so input reaches its clients
    bool xAnswers = false;       // the X server that DISPLAY names accepted a connection
};

// Whether our own Wayland host serves a session that names a Wayland compositor, rather than the SDL host
// on X11. `forced` is SDL_VIDEODRIVER where the user set it: "wayland" asks for our host, any other driver
// for SDL's.
bool ServedByOwnWayland(const char* forced, const DisplayOffer& offer);

// For a session that names a Wayland compositor, served by the SDL host: SDL's driver order ("wayland,x11", "x11",
// ...), tried in turn; empty where no display can be used at all and the reason is `why`.
std::string VideoDriverOrder(const DisplayOffer& offer, std::string& why);

} // namespace platform
