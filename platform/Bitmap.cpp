// The pixel buffer behind every context and picture, and its dump to PPM for failing pixel tests.

#include "platform/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

// Keeps the pixels in one row-major buffer, pixel (x, y) at y * width + x, and writes them out as
// a binary PPM. Resize sets width, height and buffer together, and the other methods rely on the
// three agreeing. Coordinates outside the bitmap are tolerated: reads give 0 or an empty row, and
// writes are dropped.
std::size_t Area(std::int32_t width, std::int32_t height) {
    // Widened before multiplying: 50000 by 50000 would overflow a signed 32-bit product.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

} // namespace

Bitmap::Bitmap(std::int32_t width, std::int32_t height, Xrgb fill) {
    Resize(width, height, fill);
}

Xrgb Bitmap::Pixel(std::int32_t x, std::int32_t y) const {
    // The 0 returned outside equals a black pixel, so a caller cannot tell the two apart.
    if (!Contains(x, y))
        return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Bitmap::SetPixel(std::int32_t x, std::int32_t y, Xrgb value) {
    if (!Contains(x, y))
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        value;
}

void Bitmap::Fill(Xrgb value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void Bitmap::Resize(std::int32_t width, std::int32_t height, Xrgb fill) {
    // A degenerate size is an empty bitmap, never a negative one.
    if (width <= 0 || height <= 0)
        width = height = 0;
    width_ = width;
    height_ = height;
    // Every pixel is overwritten, so no old content survives, and spans taken earlier from Row may
    // dangle.
    pixels_.assign(Area(width, height), fill);
}

std::span<Xrgb> Bitmap::Row(std::int32_t y) {
    if (y < 0 || y >= height_)
        return {};
    return std::span<Xrgb>(pixels_).subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                                            static_cast<std::size_t>(width_));
}

std::span<const Xrgb> Bitmap::Row(std::int32_t y) const {
    if (y < 0 || y >= height_)
        return {};
    return std::span<const Xrgb>(pixels_).subspan(
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), static_cast<std::size_t>(width_));
}

// Returns false if opening, writing or flushing fails; a partly written file is left in place.
bool WritePpm(const Bitmap& bitmap, const char* path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    if (std::fprintf(file.get(), "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height()) < 0)
        return false;
    std::vector<unsigned char> line(static_cast<std::size_t>(bitmap.Width()) * 3);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        auto row = bitmap.Row(y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            // XRGB holds red in bits 16 to 23, and the casts keep the low byte: 0x00123456 becomes
            // bytes 12, 34, 56 in hex.
            line[x * 3] = static_cast<unsigned char>(row[x] >> 16);
            line[x * 3 + 1] = static_cast<unsigned char>(row[x] >> 8);
            line[x * 3 + 2] = static_cast<unsigned char>(row[x]);
        }
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size())
            return false;
    }
    // Flushed explicitly because Closer discards the result of fclose, which would hide a late
    // write error such as a full disk.
    return std::fflush(file.get()) == 0;
}

} // namespace platform
