#pragma once
// Rectangular and polygon regions. A pixel belongs to a polygon when its centre (x + 0.5, y + 0.5) lies
// inside by the even-odd (alternate) rule; a rectangle holds left <= x < right, top <= y < bottom.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/drawing/Geometry.h"

namespace platform {

class Region {
public:
    static Region Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    // Fewer than 3 points give an empty region.
    static Region Polygon(std::span<const Point> points);

    bool Contains(std::int32_t x, std::int32_t y) const; // PtInRegion
    bool IsEmpty() const;
    Rect Bounds() const; // smallest rectangle holding every member pixel (right/bottom exclusive)
    // A rectangle holding every member pixel, at no cost: a rectangle's bounds, a polygon's vertex box. Enough
    // for limiting a drawing, which asks row by row anyway; Bounds has to scan a polygon's every row.
    Rect Extent() const { return rect_; }

    // The member pixels of row y as runs of columns [left, right), left to right; drawing through a clip
    // region goes run by run instead of asking pixel by pixel.
    struct Run {
        std::int32_t left = 0;
        std::int32_t right = 0;
    };
    void RowRuns(std::int32_t y, std::vector<Run>& runs) const; // replaces the contents of runs

private:
    enum class Kind { Rectangle, Polygon };
    Kind kind_ = Kind::Rectangle;
    Rect rect_{};
    std::vector<Point> points_;
    mutable std::optional<Rect> exact_; // a polygon's bounds, once asked for
};

} // namespace platform
