// Rectangular and polygon regions. Polygon membership is decided exactly in integer arithmetic: a pixel
// centre never lies on a vertex's row, and a centre that falls exactly on a slanted edge belongs to the
// pixel on the edge's right, so shared edges of touching polygons claim each pixel once.

#include "platform/drawing/Region.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Products of 33-bit differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// Polygons taller than this get their vertex box as bounds instead of a row-by-row scan.
constexpr std::int64_t exactBoundsRows = 1 << 16;

bool Crosses(const Point& a, const Point& b, std::int32_t y) { return (a.y > y) != (b.y > y); }

// Shapes of ordinary size are worked out in 64 bits; only coordinates beyond this need the wide type.
constexpr std::int64_t narrowLimit = std::int64_t{1} << 28;

bool Narrow(const Point& a, const Point& b, std::int64_t x, std::int64_t y) {
    auto small = [](std::int64_t v) { return v > -narrowLimit && v < narrowLimit; };
    return small(a.x) && small(a.y) && small(b.x) && small(b.y) && small(x) && small(y);
}

// For an edge that crosses the centre line of row y: the first column whose centre lies right of (or on)
// the crossing. The edge counts for the pixels of the row left of that column.
template <class Int> std::int64_t CrossingColumnIn(const Point& a, const Point& b, std::int32_t y) {
    Int den = 2 * (Int{b.y} - a.y);
    Int num = (2 * (Int{y} - a.y) + 1) * (Int{b.x} - a.x);
    if (den < 0) {
        den = -den;
        num = -num;
    }
    // ceil(X - 1/2) with X = a.x + num / den.
    const Int top = 2 * Int{a.x} * den + 2 * num - den;
    const Int bottom = 2 * den;
    Int q = top / bottom;
    if (top % bottom != 0 && top > 0) ++q;
    return static_cast<std::int64_t>(q);
}

std::int64_t CrossingColumn(const Point& a, const Point& b, std::int32_t y) {
    return Narrow(a, b, 0, y) ? CrossingColumnIn<std::int64_t>(a, b, y) : CrossingColumnIn<Wide>(a, b, y);
}

// Whether the crossing of an edge with the centre line of row y lies right of the centre of pixel x
// (the same rule as CrossingColumn, without its division).
template <class Int> bool CrossesRightOfIn(const Point& a, const Point& b, std::int32_t x, std::int32_t y) {
    Int den = 2 * (Int{b.y} - a.y);
    Int num = (2 * (Int{y} - a.y) + 1) * (Int{b.x} - a.x);
    if (den < 0) {
        den = -den;
        num = -num;
    }
    // a.x + num / den > x + 1/2
    return 2 * num > (2 * (Int{x} - a.x) + 1) * den;
}

bool CrossesRightOf(const Point& a, const Point& b, std::int32_t x, std::int32_t y) {
    return Narrow(a, b, x, y) ? CrossesRightOfIn<std::int64_t>(a, b, x, y) : CrossesRightOfIn<Wide>(a, b, x, y);
}

bool InsidePolygon(const std::vector<Point>& points, std::int32_t x, std::int32_t y) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        if (Crosses(points[j], points[i], y) && CrossesRightOf(points[j], points[i], x, y)) inside = !inside;
    }
    return inside;
}

// The sorted crossing columns of row y; member pixels lie in [c0, c1), [c2, c3), ...
void RowColumns(const std::vector<Point>& points, std::int32_t y, std::vector<std::int64_t>& columns) {
    columns.clear();
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        if (Crosses(points[j], points[i], y)) columns.push_back(CrossingColumn(points[j], points[i], y));
    }
    std::sort(columns.begin(), columns.end());
}

Rect VertexBox(const std::vector<Point>& points) {
    Rect box{std::numeric_limits<std::int32_t>::max(),
             std::numeric_limits<std::int32_t>::max(),
             std::numeric_limits<std::int32_t>::min(),
             std::numeric_limits<std::int32_t>::min()};
    for (const Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

// Member pixels can only lie in the vertex box; scan its rows for the exact extent.
Rect PolygonBounds(const std::vector<Point>& points) {
    const Rect box = VertexBox(points);
    if (std::int64_t{box.bottom} - box.top > exactBoundsRows) return box;
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t right = std::numeric_limits<std::int64_t>::min();
    std::int64_t top = 0;
    std::int64_t bottom = 0;
    bool any = false;
    std::vector<std::int64_t> columns;
    for (std::int64_t row = box.top; row < box.bottom; ++row) {
        const auto y = static_cast<std::int32_t>(row);
        RowColumns(points, y, columns);
        for (std::size_t k = 0; k + 1 < columns.size(); k += 2) {
            if (columns[k] >= columns[k + 1]) continue;
            left = std::min(left, columns[k]);
            right = std::max(right, columns[k + 1]);
            if (!any) top = row;
            bottom = row + 1;
            any = true;
        }
    }
    if (!any) return {};
    // The crossings of integer vertices lie within the vertex box, so these fit.
    return {static_cast<std::int32_t>(std::max<std::int64_t>(left, box.left)),
            static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(std::min<std::int64_t>(right, box.right)),
            static_cast<std::int32_t>(bottom)};
}

} // namespace

Region Region::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    Region r;
    r.kind_ = Kind::Rectangle;
    r.rect_ = {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    if (r.rect_.left == r.rect_.right || r.rect_.top == r.rect_.bottom) r.rect_ = {};
    return r;
}

Region Region::Polygon(std::span<const Point> points) {
    if (points.size() < 3) return Rectangle(0, 0, 0, 0);
    Region r;
    r.kind_ = Kind::Polygon;
    r.points_.assign(points.begin(), points.end());
    // For a polygon rect_ holds its vertex box, which holds every member pixel: a quick rejection for
    // Contains and RowRuns. The exact bounds take a scan of every row and are worked out only when asked for:
    // a hit test makes a region for one Contains.
    r.rect_ = VertexBox(r.points_);
    return r;
}

bool Region::Contains(std::int32_t x, std::int32_t y) const {
    if (x < rect_.left || x >= rect_.right || y < rect_.top || y >= rect_.bottom) return false;
    return kind_ == Kind::Rectangle || InsidePolygon(points_, x, y);
}

bool Region::IsEmpty() const {
    const Rect b = Bounds();
    return b.left >= b.right || b.top >= b.bottom;
}

Rect Region::Bounds() const {
    if (kind_ == Kind::Rectangle) return rect_;
    if (!exact_) {
        exact_ = PolygonBounds(points_);
        if (exact_->left >= exact_->right || exact_->top >= exact_->bottom) exact_ = Rect{};
    }
    return *exact_;
}

void Region::RowRuns(std::int32_t y, std::vector<Run>& runs) const {
    runs.clear();
    if (y < rect_.top || y >= rect_.bottom) return;
    if (kind_ == Kind::Rectangle) {
        runs.push_back({rect_.left, rect_.right});
        return;
    }
    thread_local std::vector<std::int64_t> columns; // drawing asks for every row: keep the buffer
    RowColumns(points_, y, columns);
    for (std::size_t k = 0; k + 1 < columns.size(); k += 2) {
        if (columns[k] >= columns[k + 1]) continue;
        // Crossings lie within the vertex box, so the columns fit 32 bits.
        const auto left = static_cast<std::int32_t>(columns[k]);
        const auto right = static_cast<std::int32_t>(columns[k + 1]);
        if (!runs.empty() && runs.back().right == left)
            runs.back().right = right;
        else
            runs.push_back({left, right});
    }
}

} // namespace platform
