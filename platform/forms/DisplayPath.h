#pragma once
// Which of SDL's video drivers a desktop is served by, chosen once at start from what its display
// servers offer. A Wayland compositor that draws no title bars of its own (no server-side decorations)
// leaves a window with none, so where an X server runs beside it the window goes there and its window
// manager frames it, as the common toolkits decide on such a desktop.

#include <string>

namespace platform {

struct DisplayOffer {
    bool waylandReached = false; // the compositor that WAYLAND_DISPLAY names answered
    bool decorations = false;    // it draws title bars itself
    bool seat = false;           // it has a seat, so input reaches its clients
    bool xAnswers = false;       // the X server that DISPLAY names accepted a connection
};

// For a session that names a Wayland compositor: SDL's driver order ("wayland,x11", "x11", ...), tried in turn; empty
// where no display can be used at all and the reason is `why`.
std::string VideoDriverOrder(const DisplayOffer& offer, std::string& why);

} // namespace platform
