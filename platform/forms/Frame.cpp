/*
 * Composes a window's picture from bottom to top by copying rows of pixels. ComposeFrame clips the
 * wanted area to the base bitmap, copies the base and then each layer, so later layers hide
 * earlier ones. CopyLayer relies on that clipping, since it does not check the target's bounds
 * itself.
 */
#include "platform/forms/Frame.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Rectangles that do not meet give crossed edges rather than zeros, so test the result with
// IsEmpty.
Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

namespace {

// Copies the part of `source` placed at `origin` that falls inside `area` (already within the target).
void CopyLayer(const Bitmap& source, Point origin, const Rect& area, std::uint8_t* target, std::ptrdiff_t pitch) {
    // 64 bits keep origin plus width from overflowing. An area from 10 to 50 and a layer 20 wide
    // at 40 give 40 to 50: 10 pixels, read from source column 0.
    const std::int64_t left = std::max<std::int64_t>(area.left, origin.x);
    const std::int64_t top = std::max<std::int64_t>(area.top, origin.y);
    const std::int64_t right = std::min<std::int64_t>(area.right, std::int64_t{origin.x} + source.Width());
    const std::int64_t bottom = std::min<std::int64_t>(area.bottom, std::int64_t{origin.y} + source.Height());
    if (left >= right || top >= bottom) return;
    const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Xrgb);
    for (std::int64_t y = top; y < bottom; ++y) {
        const Xrgb* from = source.Row(static_cast<std::int32_t>(y - origin.y)).data() + (left - origin.x);
        std::memcpy(target + y * pitch + left * static_cast<std::int64_t>(sizeof(Xrgb)), from, bytes);
    }
}

} // namespace

void ComposeFrame(const Frame& frame, const Rect& area, std::uint8_t* target, std::ptrdiff_t pitchBytes) {
    if (!frame.base) return;
    const Size size = frame.size();
    const Rect clipped = Intersection(area, {0, 0, size.width, size.height});
    if (IsEmpty(clipped)) return;
    CopyLayer(*frame.base, {0, 0}, clipped, target, pitchBytes);
    for (const FrameLayer& layer : frame.over) {
        if (layer.bitmap) CopyLayer(*layer.bitmap, layer.origin, clipped, target, pitchBytes);
    }
}

} // namespace platform
