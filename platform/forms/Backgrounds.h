#pragma once
// Internal to the forms layer: what a form and its surfaces share to paint their persistent pixels.

#include <cstdint>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/Picture.h"

namespace platform::detail {

// A clipped opaque copy of a whole bitmap to (x, y) of another.
void CopyInto(Bitmap& target, const Bitmap& source, std::int32_t x, std::int32_t y);
// The picture at (0, 0), the back colour only where the picture leaves the area uncovered.
void PaintBackground(Bitmap& bitmap, COLORREF back, const PicturePtr& picture);

inline Rect Offset(const Rect& r, std::int32_t dx, std::int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace platform::detail
