#include "platform/forms/Frame.h"

#include <algorithm>
#include <cstring>

namespace platform {

Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

namespace {

// Copies the part of `source` placed at `origin` that falls inside `area` (already within the target).
void CopyLayer(const Bitmap& source, Point origin, const Rect& area, std::uint8_t* target, std::ptrdiff_t pitch) {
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

void Damage::Add(const Rect& r) {
    if (all_ || IsEmpty(r)) return;
    Rect grown = r;
    // Whatever overlaps or touches the new rectangle joins it, and so on until nothing more does.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            if (it->left <= grown.right && grown.left <= it->right && it->top <= grown.bottom &&
                grown.top <= it->bottom) {
                grown = {std::min(grown.left, it->left),
                         std::min(grown.top, it->top),
                         std::max(grown.right, it->right),
                         std::max(grown.bottom, it->bottom)};
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(grown);
    if (rects_.size() > kMost) {
        Rect box = rects_.front();
        for (const Rect& x : rects_) {
            box = {std::min(box.left, x.left),
                   std::min(box.top, x.top),
                   std::max(box.right, x.right),
                   std::max(box.bottom, x.bottom)};
        }
        rects_.assign(1, box);
    }
}

std::vector<Rect> Damage::Within(Size size) const {
    const Rect whole{0, 0, size.width, size.height};
    if (all_) return IsEmpty(whole) ? std::vector<Rect>{} : std::vector<Rect>{whole};
    std::vector<Rect> out;
    for (const Rect& r : rects_) {
        const Rect c = Intersection(r, whole);
        if (!IsEmpty(c)) out.push_back(c);
    }
    return out;
}

} // namespace platform
