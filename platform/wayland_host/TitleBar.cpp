/*
 * Paints a window's title bar into the top rows of its bitmap and tells which part of it a point
 * falls on. Drawing and hit testing both take the close button's place from CloseButtonOf, so what
 * is seen and what can be clicked agree. The caption uses a small built-in set of dot letters, and
 * each draw repaints the whole strip.
 */
#include "platform/wayland_host/TitleBar.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

namespace {

constexpr Xrgb kBar = 0x3F4A22;      // the forest's dark green
constexpr Xrgb kBarLight = 0x6B7A3A; // its upper edge
constexpr Xrgb kBarDark = 0x262D14;  // the edge against the client area
constexpr Xrgb kInk = 0xEFEFAD;      // the board's pale straw
constexpr Xrgb kCloseLit = 0xB8452B; // embers

// Letters of five by seven dots, drawn at twice that: those of the game's caption, a space for the rest.
struct Glyph {
    char letter;
    std::array<std::uint8_t, 7> rows; // the five low bits, leftmost first
};
constexpr std::array<Glyph, 7> kGlyphs{{
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
}};
constexpr std::int32_t kDot = 2;
constexpr std::int32_t kAdvance = 6 * kDot;

// A null result is normal: DrawTitleBar then paints nothing and still moves on by one letter's
// width.
const Glyph* GlyphOf(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.letter == c) return &g;
    return nullptr;
}

void FillRect(Bitmap& b, const Rect& r, Xrgb colour) {
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x) b.SetPixel(x, y, colour);
}

} // namespace

// The button is square, with 3 pixels free above, below and to the right; at width 400 its right
// edge is 397.
Rect CloseButtonOf(std::int32_t width) {
    constexpr std::int32_t side = kTitleBarHeight - 6;
    return {width - 3 - side, 3, width - 3, 3 + side};
}

// Left and top edges count as inside, right and bottom as outside; a point off the bar gives None,
// also when it is over the client area.
BarPart BarPartAt(std::int32_t width, float x, float y) {
    if (x < 0 || y < 0 || x >= static_cast<float>(width) || y >= static_cast<float>(kTitleBarHeight))
        return BarPart::None;
    const Rect close = CloseButtonOf(width);
    if (x >= static_cast<float>(close.left) && x < static_cast<float>(close.right) &&
        y >= static_cast<float>(close.top) && y < static_cast<float>(close.bottom))
        return BarPart::Close;
    return BarPart::Move;
}

void DrawTitleBar(Bitmap& window, const std::string& caption, bool closeLit) {
    const std::int32_t width = window.Width();
    FillRect(window, {0, 0, width, kTitleBarHeight}, kBar);
    FillRect(window, {0, 0, width, 1}, kBarLight);
    FillRect(window, {0, kTitleBarHeight - 1, width, kTitleBarHeight}, kBarDark);

    const std::string_view text = caption;
    // The last letter's gap is taken off so that the visible text is centred: seven letters are 7
    // * 12 - 2 = 82 wide, and in a width of 400 start at x = 159.
    const std::int32_t textWidth = static_cast<std::int32_t>(text.size()) * kAdvance - kDot;
    std::int32_t x = (width - textWidth) / 2;
    const std::int32_t top = (kTitleBarHeight - 7 * kDot) / 2;
    for (char c : text) {
        if (const Glyph* g = GlyphOf(c)) {
            for (std::int32_t row = 0; row < 7; ++row)
                for (std::int32_t col = 0; col < 5; ++col)
                    if (g->rows[static_cast<std::size_t>(row)] & (0x10 >> col))
                        FillRect(window,
                                 {x + col * kDot, top + row * kDot, x + (col + 1) * kDot, top + (row + 1) * kDot},
                                 kInk);
        }
        x += kAdvance;
    }

    const Rect close = CloseButtonOf(width);
    // Painted after the caption, so the button covers any letter that runs under it.
    FillRect(window, close, closeLit ? kCloseLit : kBar);
    FillRect(window, {close.left, close.top, close.right, close.top + 1}, kInk);
    FillRect(window, {close.left, close.bottom - 1, close.right, close.bottom}, kInk);
    FillRect(window, {close.left, close.top, close.left + 1, close.bottom}, kInk);
    FillRect(window, {close.right - 1, close.top, close.right, close.bottom}, kInk);
    // The cross, two dots thick, inside a margin of the button.
    const std::int32_t side = close.right - close.left, margin = 5;
    // Both strokes go down row by row, the second mirrored from the right: with a side of 20, i
    // runs from 5 to 14, and the first row has dots at columns 5 and 6, and at 14 and 13.
    for (std::int32_t i = margin; i < side - margin; ++i) {
        for (std::int32_t t = 0; t < 2; ++t) {
            window.SetPixel(close.left + i + t, close.top + i, kInk);
            window.SetPixel(close.right - 1 - i - t, close.top + i, kInk);
        }
    }
}

} // namespace platform
