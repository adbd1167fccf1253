// Our own title bar: what a press on it does, and that the close button is drawn where it is pressed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/wayland_host/TitleBar.h"

using namespace platform;

// These tests check that a press on the title bar is judged by the same geometry the bar is drawn
// with. The first asks BarPartAt about points in and around the bar, placing the close button's
// cases from the rectangle that CloseButtonOf gives. The second draws the bar into a bitmap and
// compares pixels at the corners, centre and inside of that same rectangle. The third finds the
// caption by comparing a bar drawn with it to one drawn without.
TEST(TitleBar, APressOnTheBarMovesTheWindowAndOnTheCrossClosesIt) {
    constexpr std::int32_t width = 800;
    const Rect close = CloseButtonOf(width);
    struct Case {
        const char* where;
        float x, y;
        BarPart part;
    } cases[] = {
        {"left end of the bar", 0, 0, BarPart::Move},
        {"over the caption", 400, 12, BarPart::Move},
        {"last row of the bar", 400, kTitleBarHeight - 0.5f, BarPart::Move},
        {"first row of the client area", 400, kTitleBarHeight, BarPart::None},
        {"right of the window", width, 5, BarPart::None},
        {"above the window", 400, -1, BarPart::None},
        {"close button's top-left pixel", float(close.left), float(close.top), BarPart::Close},
        {"close button's last pixel", close.right - 0.5f, close.bottom - 0.5f, BarPart::Close},
        {"just left of the close button", close.left - 0.5f, 12, BarPart::Move},
        {"between the close button and the window's edge", width - 1, 12, BarPart::Move},
    };
    // The ranges are half-open: y equal to kTitleBarHeight is already client area and x equal to
    // the width is outside, while half a pixel less than the bar's height still counts as the bar.
    for (const Case& c : cases) EXPECT_EQ(BarPartAt(width, c.x, c.y), c.part) << c.where;
}

TEST(TitleBar, TheCloseButtonIsDrawnWhereItAnswersAndLitUnderThePointer) {
    for (std::int32_t width : {800, 590, 120}) {
        // Ten rows more than the bar needs, so that the first client row exists and can be checked
        // for its untouched fill colour.
        Bitmap window(width, kTitleBarHeight + 10, 0x123456);
        DrawTitleBar(window, "Ascuera", false);
        const Rect close = CloseButtonOf(width);
        const Xrgb bar = window.Pixel(2, kTitleBarHeight / 2);
        const Xrgb edge = window.Pixel(close.left, close.top);
        EXPECT_NE(edge, bar) << width;
        EXPECT_EQ(window.Pixel(close.left - 1, close.top + 2), bar) << width << ": the button starts where it answers";
        EXPECT_EQ(window.Pixel(close.right - 1, close.bottom - 1), edge) << width;
        // The cross's centre, and the bar leaves the client area as it was.
        const std::int32_t cx = (close.left + close.right) / 2, cy = (close.top + close.bottom) / 2;
        EXPECT_NE(window.Pixel(cx, cy), bar) << width;
        EXPECT_EQ(window.Pixel(0, kTitleBarHeight), 0x123456u) << width;
        // This point lies two pixels inside the button's lower left corner, off its edge. The
        // second drawing goes over the same bitmap, so the difference can only come from the last
        // argument.
        const Xrgb unlit = window.Pixel(close.left + 2, close.bottom - 3);
        DrawTitleBar(window, "Ascuera", true);
        EXPECT_NE(window.Pixel(close.left + 2, close.bottom - 3), unlit) << width << ": lit under the pointer";
    }
}

TEST(TitleBar, TheCaptionIsCentredAndTheBarIsTheSameWithoutIt) {
    Bitmap with(800, kTitleBarHeight), without(800, kTitleBarHeight);
    DrawTitleBar(with, "Ascuera", false);
    DrawTitleBar(without, "", false);
    // The bounds start crossed, so if no pixel differs left stays above right and the assertion
    // below stops the test before it measures anything.
    std::int32_t left = 800, right = -1;
    for (std::int32_t y = 0; y < kTitleBarHeight; ++y)
        for (std::int32_t x = 0; x < 800; ++x)
            if (with.Pixel(x, y) != without.Pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(left, right) << "no caption drawn";
    // The sum compares the two margins: a caption from 350 to 449 gives 800, with 350 free pixels
    // on each side. A difference of 2 allows the centre to be one pixel off.
    EXPECT_LE(std::abs((left + right + 1) - 800), 2) << "caption from " << left << " to " << right;
}
