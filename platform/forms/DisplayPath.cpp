#include "platform/forms/DisplayPath.h"

namespace platform {

std::string VideoDriverOrder(const DisplayOffer& offer, std::string& why) {
    why.clear();
    if (!offer.waylandReached) return "x11,wayland";
    // A compositor without a seat sends no input, and SDL 2.26 crashes on one: its X server still works.
    if (!offer.seat) {
        if (offer.xAnswers) return "x11";
        why = "el compositor de Wayland no ofrece teclado ni ratón";
        return "";
    }
    if (offer.decorations) return "wayland,x11";
    // No title bar there: the X server where it answers, else a bare Wayland window rather than none.
    return offer.xAnswers ? "x11,wayland" : "wayland,x11";
}

} // namespace platform
