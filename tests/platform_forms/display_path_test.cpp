// Which display server a session that names a Wayland compositor is served by.

#include <gtest/gtest.h>

#include "platform/forms/DisplayPath.h"

using namespace platform;

TEST(DisplayPath, TitleBarsDecideBetweenTheCompositorAndItsXServer) {
    struct Case {
        const char* desktop;
        DisplayOffer offer;
        const char* order; // "" where the program cannot start
    } cases[] = {
        // reached, decorations, seat, X answers
        {"draws title bars (KWin)", {true, true, true, false}, "wayland,x11"},
        {"draws title bars, X beside it", {true, true, true, true}, "wayland,x11"},
        {"no title bars, X beside it (mutter, weston)", {true, false, true, true}, "x11,wayland"},
        {"no title bars, no X", {true, false, true, false}, "wayland,x11"},
        {"no seat, X beside it", {true, false, false, true}, "x11"},
        {"no seat, title bars, X beside it", {true, true, false, true}, "x11"},
        {"no seat, no X", {true, true, false, false}, ""},
        {"compositor does not answer, X does", {false, false, false, true}, "x11,wayland"},
        {"nothing answers", {false, false, false, false}, "x11,wayland"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(VideoDriverOrder(c.offer, why), c.order) << c.desktop;
        EXPECT_EQ(why.empty(), *c.order != '\0') << c.desktop << ": " << why;
    }
}
