// Damage: changed rectangles merged as they come, so that presenting them stays cheap.

#include "platform/forms/Damage.h"

#include <algorithm>

#include "platform/forms/Frame.h"

namespace platform {

// Keeps the stored rectangles pairwise apart: no two overlap or share an edge or corner.
void Damage::Add(const Rect& r) {
    if (all_ || IsEmpty(r)) return;
    Rect grown = r;
    // Whatever overlaps or touches the new rectangle joins it, and so on until nothing more does.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = rects_.begin(); it != rects_.end(); ++it) {
            // The comparisons include equality, so columns 0 to 10 and 10 to 20 join although they
            // share no pixel.
            if (it->left <= grown.right && grown.left <= it->right && it->top <= grown.bottom &&
                grown.top <= it->bottom) {
                grown = {std::min(grown.left, it->left),
                         std::min(grown.top, it->top),
                         std::max(grown.right, it->right),
                         std::max(grown.bottom, it->bottom)};
                // Erasing invalidates the iterator, and the grown rectangle may now reach ones
                // already passed, so the scan restarts from the beginning.
                rects_.erase(it);
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(grown);
    // A ninth separate rectangle collapses the list into one bounding box, which may cover
    // unchanged pixels but misses no changed one.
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
    // Checked first, since AddAll leaves older rectangles in the list.
    if (all_) return IsEmpty(whole) ? std::vector<Rect>{} : std::vector<Rect>{whole};
    std::vector<Rect> out;
    for (const Rect& r : rects_) {
        // Add knows no client size, so clipping happens here.
        const Rect c = Intersection(r, whole);
        if (!IsEmpty(c)) out.push_back(c);
    }
    return out;
}

} // namespace platform
