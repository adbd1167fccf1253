#pragma once
// Colours arrive as COLORREF (0x00BBGGRR) and live in bitmaps as XRGB (0x00RRGGBB); this is the one
// place that converts between them.

#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t;
using Xrgb = std::uint32_t;

constexpr COLORREF Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

constexpr Xrgb ToXrgb(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr COLORREF ToColorref(Xrgb p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

} // namespace platform
