#pragma once
// Colours arrive as COLORREF (0x00BBGGRR) and live in bitmaps as XRGB (0x00RRGGBB); this is the one
// place that converts between them. COLORREF is a type of its own, so that a bitmap's pixel cannot be
// passed for a colour, or a colour stored as a pixel, without going through here.

#include <cstdint>

namespace platform {

enum class COLORREF : std::uint32_t {};
using Xrgb = std::uint32_t;

constexpr COLORREF Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                                 (static_cast<std::uint32_t>(b) << 16));
}

constexpr Xrgb ToXrgb(COLORREF color) {
    const auto c = static_cast<std::uint32_t>(color);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr COLORREF ToColorref(Xrgb p) {
    return static_cast<COLORREF>(((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu));
}

} // namespace platform
