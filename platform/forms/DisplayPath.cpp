#include "platform/forms/DisplayPath.h"

#include <string_view>

namespace platform {

bool ServedByOwnWayland(const char* forced, const DisplayOffer& offer) {
    if (forced && *forced) return std::string_view(forced) == "wayland";
    if (!offer.waylandReached) return false;
    // Without a seat the program still runs there, taking no input, rather than not at all.
    return offer.decorations || !offer.xAnswers;
}

std::string VideoDriverOrder(const DisplayOffer& offer, std::string& why) {
    why.clear();
    if (!offer.waylandReached) return "x11,wayland";
    // A compositor without a seat sends no input, and SDL 2.26 crashes on one: its X server still works.
    if (!offer.seat) {
        if (offer.xAnswers) return "x11";
        why = "el compositor de Wayland no ofrece teclado ni ratón";
        return "";
    }
    // Where the compositor serves the program itself, SDL is the way to its X server only (our Wayland host
    // failed to start, or the user asked for X11).
    if (offer.xAnswers) return "x11";
    return "wayland,x11";
}

} // namespace platform
