// Where the desktop's scale comes from, and how a frame and a pointer position cross it.

#include <gtest/gtest.h>

#include "platform/forms/DesktopScale.h"
#include "platform/forms/ScaledFrame.h"

using namespace platform;

// Checks the arithmetic around a whole-number desktop scale that is at least 1. The scale is read
// from X resources text, gives way to a usable GDK setting, and is lowered where a window would
// not fit the screen. The frame tests then enlarge pixels into squares by such a factor and map
// screen positions back to frame pixels. The tests share no state.
TEST(DesktopScale, XResourcesGiveTheFontResolutionOver96) {
    struct Case {
        const char* resources;
        // The dpi divided by 96 with the fraction dropped: 288 gives 3, 239.9 gives 2.
        int scale;
    } cases[] = {
        {"", 1},
        {"Xft.dpi:\t96\n", 1},
        {"Xft.dpi:\t192\n", 2},
        {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t288\nXft.hinting:\t1\n", 3},
        {"Xft.dpi:\t144\n", 1}, // 1.5: the integer part
        {"Xft.dpi: 239.9 \r\n", 2},
        {"Xft.dpi:\t72\n", 1}, // never below 1
        {"Xft.dpi:\tmucho\n", 1},
        {"Xft.dpiX:\t192\n", 1}, // another name
        {"*dpi:\t192\n", 1},
        {"Xft.dpi:\t96\nXft.dpi:\t192", 2}, // the last one, as merged
        {"  Xft.dpi : 192\n", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleFromXResources(c.resources), c.scale) << c.resources;
}

TEST(DesktopScale, GdkScaleWhereSetComesFirst) {
    // A null gdk means the setting is absent. A value counts only if its integer part is at least
    // 1, so "2.7" gives 2, while "0" and "" leave the decision to the resources.
    struct Case {
        const char* gdk;
        const char* resources;
        int scale;
    } cases[] = {
        {nullptr, "Xft.dpi:\t192\n", 2},
        {"3", "Xft.dpi:\t192\n", 3},
        {"1", "Xft.dpi:\t192\n", 1},
        {"2.7", "", 2},
        {"0", "Xft.dpi:\t192\n", 2}, // no scale: the resources say
        {"", "Xft.dpi:\t192\n", 2},
        {"doble", "", 1},
        {"-2", "", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(X11DesktopScale(c.gdk, c.resources), c.scale) << (c.gdk ? c.gdk : "(unset)") << " " << c.resources;
    }
}

TEST(DesktopScale, AWindowThatWouldNotFitTheScreenIsScaledLess) {
    EXPECT_EQ(ScaleThatFits(2, 800, 600, 3840, 2160), 2);
    EXPECT_EQ(ScaleThatFits(3, 800, 600, 3840, 2160), 3);
    // At 4 the window needs 3200x2400, too tall for 2160 rows; at 3 it needs 2400x1800 and fits.
    EXPECT_EQ(ScaleThatFits(4, 800, 600, 3840, 2160), 3);
    // The height alone decides here: 1600 columns fit in 1920, but 1200 rows do not fit in 1080.
    EXPECT_EQ(ScaleThatFits(2, 800, 600, 1920, 1080), 1);
    EXPECT_EQ(ScaleThatFits(2, 800, 600, 1600, 1200), 2); // exactly the screen
    EXPECT_EQ(ScaleThatFits(0, 800, 600, 3840, 2160), 1);
}

TEST(ScaledFrame, AChangedRectangleBecomesItsSquaresAndNothingElse) {
    Bitmap frame(5, 4);
    // Each pixel gets its own value, (4, 1) being 0x040101, and none equals the screen's fill, so
    // a misplaced or unwritten pixel shows.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) frame.SetPixel(x, y, static_cast<Xrgb>(0x010000 * x + 0x000100 * y + 1));
    Bitmap screen(10, 8, 0xABCDEF);
    // The rectangle holds edges, not a size: columns 1 and 2, rows from 2 on. The last argument is
    // the row pitch in bytes.
    CopyScaled(frame, {1, 2, 3, 9}, 2, screen.Pixels().data(), screen.Width() * 4); // clipped below
    EXPECT_EQ(ScaleRect({1, 2, 3, 4}, 2), (Rect{2, 4, 6, 8}));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 4;
            EXPECT_EQ(screen.Pixel(x, y), inside ? frame.Pixel(x / 2, y / 2) : 0xABCDEFu) << x << "," << y;
        }
    // A row pitch wider than the picture (as a window surface may have) is kept to.
    std::vector<std::uint32_t> wide(12 * 8, 7);
    CopyScaled(frame, {0, 0, 5, 4}, 2, wide.data(), 12 * 4, 0xFF000000u);
    // Row 3, column 9 halves to frame pixel (4, 1), with the given high bits ORed in.
    EXPECT_EQ(wide[3 * 12 + 9], 0xFF000000u | frame.Pixel(4, 1));
    // Column 10 is the first past the 10 scaled ones, so the padding must keep its fill.
    EXPECT_EQ(wide[3 * 12 + 10], 7u);
}

TEST(ScaledFrame, AScreenPositionFallsOnThePixelItShows) {
    struct Case {
        float screen;
        int scale;
        float frame;
    } cases[] = {{0, 2, 0},
                 {1, 2, 0},
                 {2, 2, 1},
                 {801, 2, 400},
                 {-1, 2, -1},
                 {-2, 2, -1},
                 {-3, 2, -2},
                 {8, 3, 2},
                 {9, 3, 3},
                 {299.5f, 1, 299.5f},
                 {7, 1, 7}};
    // Above scale 1 the quotient is rounded down, not towards zero: -1 / 2 gives -1, so a position
    // just outside never lands on pixel 0. Scale 1 keeps fractions.
    for (const Case& c : cases) EXPECT_EQ(UnscalePosition(c.screen, c.scale), c.frame) << c.screen << " /" << c.scale;
}
