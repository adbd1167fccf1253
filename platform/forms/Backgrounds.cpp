// The painting of a form's or a surface's persistent pixels from its picture and back colour.

#include "platform/forms/Backgrounds.h"

#include <algorithm>

namespace platform::detail {

// Intersects the placed source with the target, so a position partly or wholly outside is fine.
// With x = -3 and a source 10 wide, x0 is 0 and x1 is at most 7, so copying starts at source
// column 3.
void CopyInto(Bitmap& target, const Bitmap& source, std::int32_t x, std::int32_t y) {
    const std::int64_t x0 = std::max<std::int64_t>(0, x);
    const std::int64_t y0 = std::max<std::int64_t>(0, y);
    // Summed in 64 bits because x plus the width could overflow 32.
    const std::int64_t x1 = std::min<std::int64_t>(target.Width(), static_cast<std::int64_t>(x) + source.Width());
    const std::int64_t y1 = std::min<std::int64_t>(target.Height(), static_cast<std::int64_t>(y) + source.Height());
    if (x0 >= x1 || y0 >= y1) return;
    for (std::int64_t row = y0; row < y1; ++row) {
        auto from = source.Row(static_cast<std::int32_t>(row - y));
        auto to = target.Row(static_cast<std::int32_t>(row));
        std::copy(from.begin() + (x0 - x), from.begin() + (x1 - x), to.begin() + x0);
    }
}

void PaintBackground(Bitmap& bitmap, COLORREF back, const PicturePtr& picture) {
    if (!picture || !picture->bitmap) {
        bitmap.Fill(ToXrgb(back));
        return;
    }
    const Xrgb fill = ToXrgb(back);
    const std::int32_t covered = std::min(bitmap.Width(), picture->bitmap->Width());
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        auto row = bitmap.Row(y);
        // Rows below the picture are filled from column 0, the others only right of it; the min
        // above keeps that start inside the row when the picture is wider.
        std::fill(row.begin() + (y < picture->bitmap->Height() ? covered : 0), row.end(), fill);
    }
    CopyInto(bitmap, *picture->bitmap, 0, 0);
}

} // namespace platform::detail
