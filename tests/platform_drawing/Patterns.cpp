/*
 * Builds small bitmaps for pixel tests, one kind by formula and one from rows of text.
 */
#include "Patterns.h"

namespace drawing_test {

// Pixel (3, 2) gets base + 515. Values stay distinct up to a width of 256; beyond that, (256, 0)
// would equal (0, 1).
platform::Bitmap Numbered(int width, int height, platform::Xrgb base) {
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, base + static_cast<platform::Xrgb>(y * 256 + x));
    return b;
}

// The first row sets the width, so the others should match it; no rows give a 0x0 bitmap.
platform::Bitmap FromArt(std::initializer_list<std::string_view> rows, platform::Xrgb ink, platform::Xrgb paper) {
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(rows.begin()->size());
    platform::Bitmap b(width, height, paper);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (row[static_cast<std::size_t>(x)] == '#') b.SetPixel(x, y, ink);
        ++y;
    }
    return b;
}

} // namespace drawing_test
