// The software drawing primitives (text is in Text.cpp). Every coordinate may be anywhere in the 32-bit range: extents
// are worked out in 64 bits and clipped to the target (and the clip region's bounds) before any pixel is touched, so
// the work done is bounded by the target's size, never by the coordinates asked for.

#include "platform/drawing/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/drawing/Pixels.h"

namespace platform {

using detail::Box;
using detail::BoxOf;
using detail::ForEachRun;
using detail::Index;
using detail::Reachable;

namespace {

__extension__ typedef __int128 Wide;

} // namespace

DeviceContext::DeviceContext(std::shared_ptr<Bitmap> target, int dpiX, int dpiY, std::function<void()> onRelease)
    : target_(std::move(target)), dpiX_(dpiX), dpiY_(dpiY), onRelease_(std::move(onRelease)) {}

DeviceContext::DeviceContext(DeviceContext&& other) noexcept
    : target_(std::move(other.target_)), dpiX_(other.dpiX_), dpiY_(other.dpiY_),
      onRelease_(std::exchange(other.onRelease_, {})), report_(std::exchange(other.report_, {})),
      reported_(std::exchange(other.reported_, nullptr)), pen_(other.pen_), font_(std::move(other.font_)),
      textColor_(other.textColor_), bkColor_(other.bkColor_), bkMode_(other.bkMode_), clip_(std::move(other.clip_)),
      position_(other.position_) {}

DeviceContext& DeviceContext::operator=(DeviceContext&& other) noexcept {
    if (this == &other) return *this;
    // The context being replaced is released here, as if it went out of scope.
    if (onRelease_) std::exchange(onRelease_, {})();
    target_ = std::move(other.target_);
    dpiX_ = other.dpiX_;
    dpiY_ = other.dpiY_;
    onRelease_ = std::exchange(other.onRelease_, {});
    report_ = std::exchange(other.report_, {});
    reported_ = std::exchange(other.reported_, nullptr);
    pen_ = other.pen_;
    font_ = std::move(other.font_);
    textColor_ = other.textColor_;
    bkColor_ = other.bkColor_;
    bkMode_ = other.bkMode_;
    clip_ = std::move(other.clip_);
    position_ = other.position_;
    return *this;
}

DeviceContext::~DeviceContext() {
    if (onRelease_) onRelease_();
}

DeviceContext DeviceContext::CreateCompatible(const DeviceContext& like) {
    return DeviceContext(std::make_shared<Bitmap>(1, 1), like.dpiX_, like.dpiY_);
}

std::shared_ptr<Bitmap> DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap) {
    // Selecting nothing fails and leaves the context as it was.
    if (!bitmap) return nullptr;
    return std::exchange(target_, std::move(bitmap));
}

Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }

DeviceFontPtr DeviceContext::SelectFont(DeviceFontPtr font) { return std::exchange(font_, std::move(font)); }

COLORREF DeviceContext::SetTextColor(COLORREF color) { return std::exchange(textColor_, color); }
BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) { return std::exchange(bkMode_, mode); }
COLORREF DeviceContext::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }

int DeviceContext::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX) return dpiX_;
    if (index == LOGPIXELSY) return dpiY_;
    return 0;
}

void DeviceContext::SetResolution(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
}

void DeviceContext::SelectClipRegion(const Region* region) {
    if (region != nullptr)
        clip_ = *region;
    else
        clip_.reset();
}

void DeviceContext::ReportDrawing(std::function<void(const Rect&)> report) {
    report_ = std::move(report);
    reported_ = target_.get();
}

void DeviceContext::Touched(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
    // Callers pass boxes already clipped to the target, so they fit 32 bits.
    if (report_ && target_.get() == reported_ && left < right && top < bottom)
        report_({static_cast<std::int32_t>(left),
                 static_cast<std::int32_t>(top),
                 static_cast<std::int32_t>(right),
                 static_cast<std::int32_t>(bottom)});
}

bool DeviceContext::Writable(std::int32_t x, std::int32_t y) const {
    return target_ && target_->Contains(x, y) && (!clip_ || clip_->Contains(x, y));
}

void DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY) {
    if (!source.target_) return;
    BitBlt(x, y, width, height, *source.target_, sourceX, sourceY);
}

void DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const Bitmap& source, std::int32_t sourceX, std::int32_t sourceY) {
    if (!target_ || width <= 0 || height <= 0) return;
    Bitmap& dest = *target_;
    // Destination pixel (dx, dy) takes source pixel (dx + offsetX, dy + offsetY).
    const std::int64_t offsetX = std::int64_t{sourceX} - x;
    const std::int64_t offsetY = std::int64_t{sourceY} - y;
    Box box{x, y, std::int64_t{x} + width, std::int64_t{y} + height};
    box.Intersect({-offsetX, -offsetY, source.Width() - offsetX, source.Height() - offsetY});
    box.Intersect(Reachable(dest, clip_));
    if (box.Empty()) return;

    const auto rowLength = static_cast<std::size_t>(box.right - box.left);
    // A copy within one bitmap reads everything before writing anything, so overlapping blocks move whole.
    std::vector<Xrgb> staged;
    const bool sameBitmap = &source == &dest;
    if (sameBitmap) {
        staged.resize(rowLength * static_cast<std::size_t>(box.bottom - box.top));
        for (std::int64_t dy = box.top; dy < box.bottom; ++dy) {
            const Xrgb* from = source.Pixels().data() + Index(source, box.left + offsetX, dy + offsetY);
            std::memcpy(
                staged.data() + rowLength * static_cast<std::size_t>(dy - box.top), from, rowLength * sizeof(Xrgb));
        }
    }
    std::vector<Region::Run> runs;
    for (std::int64_t dy = box.top; dy < box.bottom; ++dy) {
        const Xrgb* from = sameBitmap ? staged.data() + rowLength * static_cast<std::size_t>(dy - box.top)
                                      : source.Pixels().data() + Index(source, box.left + offsetX, dy + offsetY);
        Xrgb* to = dest.Pixels().data() + Index(dest, box.left, dy);
        ForEachRun(clip_, dy, box.left, box.right, runs, [&](std::int64_t l, std::int64_t r) {
            const auto skip = static_cast<std::size_t>(l - box.left);
            std::memcpy(to + skip, from + skip, static_cast<std::size_t>(r - l) * sizeof(Xrgb));
        });
    }
    Touched(box.left, box.top, box.right, box.bottom);
}

Point DeviceContext::MoveTo(std::int32_t x, std::int32_t y) { return std::exchange(position_, Point{x, y}); }

void DeviceContext::LineTo(std::int32_t x, std::int32_t y) {
    const Point from = std::exchange(position_, Point{x, y});
    if (!target_ || pen_.style == Pen::Style::Null) return;
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy)); // the end point is step `steps`, left out
    const Box reach = Reachable(*target_, clip_);
    if (steps == 0 || reach.Empty()) return;
    // Wider pens stamp a square centred on every point of the 1-pixel line. The game draws with 1-pixel
    // pens only; the cap keeps an absurd width from costing a stamp of the whole target per step.
    constexpr std::int32_t widestPen = 64;
    const std::int64_t size = std::clamp<std::int32_t>(pen_.width, 1, widestPen);
    const std::int64_t before = (size - 1) / 2;
    const std::int64_t after = size - 1 - before;

    // Step i lies at start + i * d / steps on each axis, rounded to the nearest, halves away from the start:
    // i itself along the longer axis, and no division at all for the board's straight grid.
    const auto along = [steps](std::int64_t start, std::int64_t d, std::int64_t i) {
        const std::int64_t offset =
            d == 0                 ? 0
            : std::abs(d) == steps ? i
                                   : static_cast<std::int64_t>((2 * Wide{i} * std::abs(d) + steps) / (2 * Wide{steps}));
        return d < 0 ? start - offset : start + offset;
    };
    // Only the steps whose stamp can land within reach along the longer axis are walked, so that the work is
    // bounded by the target, not by the coordinates.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t start = xMajor ? from.x : from.y;
    const std::int64_t lo = (xMajor ? reach.left : reach.top) - after;
    const std::int64_t hi = (xMajor ? reach.right : reach.bottom) + before; // exclusive
    const bool forward = (xMajor ? dx : dy) > 0;
    const std::int64_t first = std::max<std::int64_t>(0, forward ? lo - start : start - hi + 1);
    const std::int64_t last = std::min(steps, forward ? hi - start : start - lo + 1); // exclusive

    Bitmap& dest = *target_;
    Box touched{reach.right, reach.bottom, reach.left, reach.top}; // empty until a stamp lands
    for (std::int64_t i = first; i < last; ++i) {
        const std::int64_t px = along(from.x, dx, i);
        const std::int64_t py = along(from.y, dy, i);
        Box stamp{px - before, py - before, px + after + 1, py + after + 1};
        stamp.Intersect(reach);
        if (stamp.Empty()) continue;
        for (std::int64_t sy = stamp.top; sy < stamp.bottom; ++sy) {
            for (std::int64_t sx = stamp.left; sx < stamp.right; ++sx) {
                if (!clip_ || clip_->Contains(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)))
                    dest.Pixels()[Index(dest, sx, sy)] = ToXrgb(pen_.color);
            }
        }
        touched = {std::min(touched.left, stamp.left),
                   std::min(touched.top, stamp.top),
                   std::max(touched.right, stamp.right),
                   std::max(touched.bottom, stamp.bottom)};
    }
    Touched(touched.left, touched.top, touched.right, touched.bottom);
}

void DeviceContext::FillRect(const Rect& rect, COLORREF color) {
    if (!target_) return;
    Box box = BoxOf(rect);
    box.Intersect(Reachable(*target_, clip_));
    if (box.Empty()) return;
    const Xrgb value = ToXrgb(color);
    Bitmap& dest = *target_;
    std::vector<Region::Run> runs;
    for (std::int64_t y = box.top; y < box.bottom; ++y) {
        Xrgb* row = dest.Pixels().data() + Index(dest, 0, y);
        ForEachRun(clip_, y, box.left, box.right, runs, [&](std::int64_t l, std::int64_t r) {
            std::fill(row + l, row + r, value);
        });
    }
    Touched(box.left, box.top, box.right, box.bottom);
}

} // namespace platform
