// Which host and display server a session that names a Wayland compositor is served by.

#include <gtest/gtest.h>

#include "platform/forms/DisplayPath.h"

using namespace platform;

TEST(DisplayPath, TitleBarsDecideBetweenTheCompositorAndItsXServer) {
    struct Case {
        const char* desktop;
        DisplayOffer offer;
        bool ours;         // served by our own Wayland host
        const char* order; // SDL's drivers where the SDL host serves it ("" where it cannot start)
    } cases[] = {
        // reached, decorations, seat, X answers
        {"draws title bars (KWin)", {true, true, true, false}, true, "wayland,x11"},
        {"draws title bars, X beside it", {true, true, true, true}, true, "x11"},
        {"no title bars, X beside it (mutter, weston)", {true, false, true, true}, false, "x11"},
        {"no title bars, no X: our own title bar", {true, false, true, false}, true, "wayland,x11"},
        {"no seat, X beside it", {true, false, false, true}, false, "x11"},
        {"no seat, title bars, X beside it: runs without input", {true, true, false, true}, true, "x11"},
        {"no seat, no X: runs without input", {true, true, false, false}, true, ""},
        {"compositor does not answer, X does", {false, false, false, true}, false, "x11,wayland"},
        {"nothing answers", {false, false, false, false}, false, "x11,wayland"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServedByOwnWayland(nullptr, c.offer), c.ours) << c.desktop;
        std::string why;
        EXPECT_EQ(VideoDriverOrder(c.offer, why), c.order) << c.desktop;
        EXPECT_EQ(why.empty(), *c.order != '\0') << c.desktop << ": " << why;
    }
}

TEST(DisplayPath, TheUsersDriverWinsOverWhatTheDesktopOffers) {
    const DisplayOffer kwin{true, true, true, true}, mutter{true, false, true, true}, none{};
    struct Case {
        const char* forced;
        DisplayOffer offer;
        bool ours;
    } cases[] = {
        {"wayland", mutter, true},  // even where X would frame the window
        {"wayland", none, true},    // and where nothing answered the probe: its own start says why
        {"x11", kwin, false},       // even where the compositor draws title bars
        {"offscreen", kwin, false}, // any other driver is SDL's
        {"", kwin, true},           // set but empty: as unset
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServedByOwnWayland(c.forced, c.offer), c.ours) << "SDL_VIDEODRIVER=" << c.forced;
}
