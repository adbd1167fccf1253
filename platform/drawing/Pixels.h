#pragma once
// Internal to the drawing contexts: 64-bit boxes, clipping to the target and its clip region, and the
// blending of a colour over a pixel, shared by the primitives and the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/Region.h"

namespace platform::detail {

// A half-open box in 64 bits, wide enough for any 32-bit rectangle and its offsets.
struct Box {
    std::int64_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
    void Intersect(const Box& o) {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::min(right, o.right);
        bottom = std::min(bottom, o.bottom);
    }
};

inline Box BoxOf(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

inline std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

inline Xrgb Blend(Xrgb under, Xrgb over, std::uint8_t alpha) {
    if (alpha == 255) return over;
    const std::uint32_t r = Mix((under >> 16) & 0xFF, (over >> 16) & 0xFF, alpha);
    const std::uint32_t g = Mix((under >> 8) & 0xFF, (over >> 8) & 0xFF, alpha);
    const std::uint32_t b = Mix(under & 0xFF, over & 0xFF, alpha);
    return (r << 16) | (g << 8) | b;
}

inline std::size_t Index(const Bitmap& bitmap, std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()) + static_cast<std::size_t>(x);
}

// The part of the target that drawing may reach: the bitmap, narrowed to the clip region's extent.
inline Box Reachable(const Bitmap& target, const std::optional<Region>& clip) {
    Box box{0, 0, target.Width(), target.Height()};
    if (clip) box.Intersect(BoxOf(clip->Extent()));
    return box;
}

// Calls paint(left, right) for each run of columns of row y within [left, right) that the clip region
// lets through. y lies on the target, so it fits 32 bits.
template <class Paint>
void ForEachRun(const std::optional<Region>& clip, std::int64_t y, std::int64_t left, std::int64_t right,
                std::vector<Region::Run>& scratch, Paint&& paint) {
    if (!clip) {
        paint(left, right);
        return;
    }
    clip->RowRuns(static_cast<std::int32_t>(y), scratch);
    for (const Region::Run& run : scratch) {
        const std::int64_t l = std::max<std::int64_t>(left, run.left);
        const std::int64_t r = std::min<std::int64_t>(right, run.right);
        if (l < r) paint(l, r);
    }
}

} // namespace platform::detail
