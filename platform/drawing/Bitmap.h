#pragma once
// A 32-bit XRGB pixel buffer: the target of every drawing context and the content of every picture.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/Color.h"

namespace platform {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(std::int32_t width, std::int32_t height, Xrgb fill = 0);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-range reads give 0, out-of-range writes do nothing.
    Xrgb Pixel(std::int32_t x, std::int32_t y) const;
    void SetPixel(std::int32_t x, std::int32_t y, Xrgb value);
    COLORREF PixelColorref(std::int32_t x, std::int32_t y) const { return ToColorref(Pixel(x, y)); }

    void Fill(Xrgb value);
    void Resize(std::int32_t width, std::int32_t height, Xrgb fill = 0);

    std::span<Xrgb> Row(std::int32_t y);
    std::span<const Xrgb> Row(std::int32_t y) const;
    std::span<const Xrgb> Pixels() const { return pixels_; }
    std::span<Xrgb> Pixels() { return pixels_; }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<Xrgb> pixels_;
};

} // namespace platform
