// The pixel buffer behind every context and picture, and its dump to PPM for failing pixel tests.

#include "platform/drawing/Bitmap.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// Each side is widened before multiplying, so 65536 by 65536 gives 4294967296 where size_t is 64
// bits, not a 32-bit overflow. Neither side may be negative: -1 would convert to a huge count.
std::size_t Area(std::int32_t width, std::int32_t height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Xrgb fill) { Resize(width, height, fill); }

Xrgb Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
    if (!Contains(x, y)) return 0;
    // Rows lie end to end without padding: in a bitmap 10 wide, (3, 2) is element 2 * 10 + 3 = 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(std::int32_t x, std::int32_t y, Xrgb value) {
    if (!Contains(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = value;
}

void Bitmap::Fill(Xrgb value) { std::fill(pixels_.begin(), pixels_.end(), value); }

// Old pixels are not kept, and the storage may move, so spans taken earlier from Row or Pixels
// must be fetched again.
void Bitmap::Resize(std::int32_t width, std::int32_t height, Xrgb fill) {
    // A degenerate size is an empty bitmap, never a negative one.
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(Area(width, height), fill);
}

// A row outside the bitmap gives an empty span, so check its size before indexing.
std::span<Xrgb> Bitmap::Row(std::int32_t y) {
    if (y < 0 || y >= height_) return {};
    return std::span<Xrgb>(pixels_).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                            static_cast<std::size_t>(width_));
}

std::span<const Xrgb> Bitmap::Row(std::int32_t y) const {
    if (y < 0 || y >= height_) return {};
    return std::span<const Xrgb>(pixels_).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                                  static_cast<std::size_t>(width_));
}

} // namespace platform
