#pragma once
// What changed in a window since its last presentation.

#include <cstddef>
#include <vector>

#include "platform/drawing/Geometry.h"

namespace platform {

// The parts of a window that changed: a few rectangles, merged where they overlap or touch, never more
// than a handful (beyond that, their bounding box), and everything at once after a whole repaint.
class Damage {
public:
    void Add(const Rect& r);
    void AddAll() { all_ = true; }
    void Clear() {
        rects_.clear();
        all_ = false;
    }
    bool Empty() const { return !all_ && rects_.empty(); }
    // The changed rectangles within a client area of this size.
    std::vector<Rect> Within(Size size) const;

private:
    static constexpr std::size_t kMost = 8;
    std::vector<Rect> rects_;
    bool all_ = false;
};

} // namespace platform
