// The software drawing primitives. Every coordinate may be anywhere in the 32-bit range: extents are
// worked out in 64 bits and clipped to the target (and the clip region's bounds) before any pixel is
// touched, so the work done is bounded by the target's size, never by the coordinates asked for.

#include "platform/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontRaster.h"

namespace platform {

namespace {

__extension__ typedef __int128 Wide;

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

Box BoxOf(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

Xrgb Blend(Xrgb under, Xrgb over, std::uint8_t alpha) {
    if (alpha == 255)
        return over;
    const std::uint32_t r = Mix((under >> 16) & 0xFF, (over >> 16) & 0xFF, alpha);
    const std::uint32_t g = Mix((under >> 8) & 0xFF, (over >> 8) & 0xFF, alpha);
    const std::uint32_t b = Mix(under & 0xFF, over & 0xFF, alpha);
    return (r << 16) | (g << 8) | b;
}

std::size_t Index(const Bitmap& bitmap, std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width()) +
           static_cast<std::size_t>(x);
}

// Floor division for centring with negative leftovers (text wider than its rectangle).
std::int64_t Half(std::int64_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

// Length in bytes of the UTF-8 sequence starting at text[i] (1 for stray bytes).
std::size_t CodePointLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    n = std::min(n, text.size() - i);
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return k;
    }
    return n;
}

} // namespace

DeviceContext::DeviceContext(std::shared_ptr<Bitmap> target, int dpiX, int dpiY,
                             std::function<void()> onRelease)
    : target_(std::move(target)), dpiX_(dpiX), dpiY_(dpiY), onRelease_(std::move(onRelease)) {}

DeviceContext::DeviceContext(DeviceContext&& other) noexcept
    : target_(std::move(other.target_)), dpiX_(other.dpiX_), dpiY_(other.dpiY_),
      onRelease_(std::exchange(other.onRelease_, {})), report_(std::exchange(other.report_, {})),
      reported_(std::exchange(other.reported_, nullptr)), pen_(other.pen_), font_(std::move(other.font_)),
      textColor_(other.textColor_), bkColor_(other.bkColor_), bkMode_(other.bkMode_),
      clip_(std::move(other.clip_)), position_(other.position_) {}

DeviceContext& DeviceContext::operator=(DeviceContext&& other) noexcept {
    if (this == &other)
        return *this;
    // The context being replaced is released here, as if it went out of scope.
    if (onRelease_)
        std::exchange(onRelease_, {})();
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
    if (onRelease_)
        onRelease_();
}

DeviceContext DeviceContext::CreateCompatible(const DeviceContext& like) {
    return DeviceContext(std::make_shared<Bitmap>(1, 1), like.dpiX_, like.dpiY_);
}

std::shared_ptr<Bitmap> DeviceContext::SelectBitmap(std::shared_ptr<Bitmap> bitmap) {
    // Selecting nothing fails and leaves the context as it was.
    if (!bitmap)
        return nullptr;
    return std::exchange(target_, std::move(bitmap));
}

Pen DeviceContext::SelectPen(const Pen& pen) {
    return std::exchange(pen_, pen);
}

DeviceFontPtr DeviceContext::SelectFont(DeviceFontPtr font) {
    return std::exchange(font_, std::move(font));
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    return std::exchange(textColor_, color);
}
BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) {
    return std::exchange(bkMode_, mode);
}
COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(bkColor_, color);
}

int DeviceContext::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX)
        return dpiX_;
    if (index == LOGPIXELSY)
        return dpiY_;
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
        report_({static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
                 static_cast<std::int32_t>(bottom)});
}

bool DeviceContext::Writable(std::int32_t x, std::int32_t y) const {
    return target_ && target_->Contains(x, y) && (!clip_ || clip_->Contains(x, y));
}

namespace {

// The part of the target that drawing may reach: the bitmap, narrowed to the clip region's bounds.
Box Reachable(const Bitmap& target, const std::optional<Region>& clip) {
    Box box{0, 0, target.Width(), target.Height()};
    if (clip)
        box.Intersect(BoxOf(clip->Bounds()));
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
        if (l < r)
            paint(l, r);
    }
}

} // namespace

void DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY) {
    if (!source.target_)
        return;
    BitBlt(x, y, width, height, *source.target_, sourceX, sourceY);
}

void DeviceContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const Bitmap& source, std::int32_t sourceX, std::int32_t sourceY) {
    if (!target_ || width <= 0 || height <= 0)
        return;
    Bitmap& dest = *target_;
    // Destination pixel (dx, dy) takes source pixel (dx + offsetX, dy + offsetY).
    const std::int64_t offsetX = std::int64_t{sourceX} - x;
    const std::int64_t offsetY = std::int64_t{sourceY} - y;
    Box box{x, y, std::int64_t{x} + width, std::int64_t{y} + height};
    box.Intersect({-offsetX, -offsetY, source.Width() - offsetX, source.Height() - offsetY});
    box.Intersect(Reachable(dest, clip_));
    if (box.Empty())
        return;

    const auto rowLength = static_cast<std::size_t>(box.right - box.left);
    // A copy within one bitmap reads everything before writing anything, so overlapping blocks move whole.
    std::vector<Xrgb> staged;
    const bool sameBitmap = &source == &dest;
    if (sameBitmap) {
        staged.resize(rowLength * static_cast<std::size_t>(box.bottom - box.top));
        for (std::int64_t dy = box.top; dy < box.bottom; ++dy) {
            const Xrgb* from = source.Pixels().data() + Index(source, box.left + offsetX, dy + offsetY);
            std::memcpy(staged.data() + rowLength * static_cast<std::size_t>(dy - box.top), from,
                        rowLength * sizeof(Xrgb));
        }
    }
    std::vector<Region::Run> runs;
    for (std::int64_t dy = box.top; dy < box.bottom; ++dy) {
        const Xrgb* from = sameBitmap
                               ? staged.data() + rowLength * static_cast<std::size_t>(dy - box.top)
                               : source.Pixels().data() + Index(source, box.left + offsetX, dy + offsetY);
        Xrgb* to = dest.Pixels().data() + Index(dest, box.left, dy);
        ForEachRun(clip_, dy, box.left, box.right, runs, [&](std::int64_t l, std::int64_t r) {
            const auto skip = static_cast<std::size_t>(l - box.left);
            std::memcpy(to + skip, from + skip, static_cast<std::size_t>(r - l) * sizeof(Xrgb));
        });
    }
    Touched(box.left, box.top, box.right, box.bottom);
}

Point DeviceContext::MoveTo(std::int32_t x, std::int32_t y) {
    return std::exchange(position_, Point{x, y});
}

void DeviceContext::LineTo(std::int32_t x, std::int32_t y) {
    const Point from = std::exchange(position_, Point{x, y});
    if (!target_ || pen_.style == Pen::Style::Null)
        return;
    const Xrgb color = ToXrgb(pen_.color);
    // Wider pens stamp a square centred on every point of the 1-pixel line. The game draws with 1-pixel
    // pens only; the cap keeps an absurd width from costing a stamp of the whole target per step.
    constexpr std::int32_t widestPen = 64;
    const std::int64_t size = std::clamp<std::int32_t>(pen_.width, 1, widestPen);
    const std::int64_t before = (size - 1) / 2;
    const std::int64_t after = size - 1 - before;
    const Box reach = Reachable(*target_, clip_);
    if (reach.Empty())
        return;

    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const std::int64_t steps =
        xMajor ? std::abs(dx) : std::abs(dy); // the end point is step `steps`, left out
    if (steps == 0)
        return;
    const std::int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minorStep = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t minorStart = xMajor ? from.y : from.x;

    // Only the steps whose major coordinate lands within reach (widened by the pen) can show.
    const std::int64_t lo = (xMajor ? reach.left : reach.top) - after;
    const std::int64_t hi = (xMajor ? reach.right : reach.bottom) + before; // exclusive
    std::int64_t first = 0;
    std::int64_t last = steps; // exclusive
    if (majorStep > 0) {
        first = std::max(first, lo - majorStart);
        last = std::min(last, hi - majorStart);
    } else {
        first = std::max(first, majorStart - hi + 1);
        last = std::min(last, majorStart - lo + 1);
    }
    Bitmap& dest = *target_;
    if (size == 1 && minor == 0 && !clip_) {
        // A straight 1-pixel line without clipping: the steps in reach are exactly the pixels to write.
        if (first >= last) return;
        const std::int64_t major0 = majorStart + first * majorStep;
        if (xMajor ? (minorStart < reach.top || minorStart >= reach.bottom)
                   : (minorStart < reach.left || minorStart >= reach.right))
            return;
        const std::int64_t stride = xMajor ? 1 : dest.Width();
        auto at = static_cast<std::int64_t>(Index(dest, xMajor ? major0 : minorStart, xMajor ? minorStart : major0));
        const std::int64_t step = stride * majorStep;
        Xrgb* pixels = dest.Pixels().data();
        for (std::int64_t i = first; i < last; ++i, at += step) pixels[at] = color;
        const std::int64_t major1 = majorStart + (last - 1) * majorStep;
        const std::int64_t lo0 = std::min(major0, major1), hi0 = std::max(major0, major1) + 1;
        if (xMajor)
            Touched(lo0, minorStart, hi0, minorStart + 1);
        else
            Touched(minorStart, lo0, minorStart + 1, hi0);
        return;
    }
    if (first < last) {
        // Every stamp lies within the line's bounding box widened by the pen, and within reach.
        Box bounds{std::min<std::int64_t>(from.x, x) - before, std::min<std::int64_t>(from.y, y) - before,
                   std::max<std::int64_t>(from.x, x) + after + 1, std::max<std::int64_t>(from.y, y) + after + 1};
        bounds.Intersect(reach);
        Touched(bounds.left, bounds.top, bounds.right, bounds.bottom);
    }
    for (std::int64_t i = first; i < last; ++i) {
        // The minor coordinate rounds i * minor / steps to the nearest, halves away from the start.
        // Straight lines (the board's grid) need no division at all.
        const auto offset =
            minor == 0 ? std::int64_t{0}
                       : static_cast<std::int64_t>((2 * Wide{i} * minor + steps) / (2 * Wide{steps}));
        const std::int64_t major = majorStart + i * majorStep;
        const std::int64_t other = minorStart + offset * minorStep;
        const std::int64_t px = xMajor ? major : other;
        const std::int64_t py = xMajor ? other : major;
        Box stamp{px - before, py - before, px + after + 1, py + after + 1};
        stamp.Intersect(reach);
        for (std::int64_t sy = stamp.top; sy < stamp.bottom; ++sy) {
            for (std::int64_t sx = stamp.left; sx < stamp.right; ++sx) {
                if (!clip_ || clip_->Contains(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)))
                    dest.Pixels()[Index(dest, sx, sy)] = color;
            }
        }
    }
}

void DeviceContext::FillRect(const Rect& rect, COLORREF color) {
    if (!target_)
        return;
    Box box = BoxOf(rect);
    box.Intersect(Reachable(*target_, clip_));
    if (box.Empty())
        return;
    const Xrgb value = ToXrgb(color);
    Bitmap& dest = *target_;
    std::vector<Region::Run> runs;
    for (std::int64_t y = box.top; y < box.bottom; ++y) {
        Xrgb* row = dest.Pixels().data() + Index(dest, 0, y);
        ForEachRun(clip_, y, box.left, box.right, runs,
                   [&](std::int64_t l, std::int64_t r) { std::fill(row + l, row + r, value); });
    }
    Touched(box.left, box.top, box.right, box.bottom);
}

namespace {

struct TextPaint {
    Xrgb text;
    Xrgb background;
    bool opaque;
};

// Lays one line's coverage mask with its top-left at (x, y), limited to `limit`.
// Returns the box it may have touched.
Box PaintMask(Bitmap& dest, const std::optional<Region>& clip, const detail::TextMask& mask, std::int64_t x,
              std::int64_t y, const Box& limit, const TextPaint& paint) {
    Box box{x, y, x + mask.width, y + mask.height};
    box.Intersect(limit);
    box.Intersect(Reachable(dest, clip));
    if (box.Empty())
        return box;
    std::vector<Region::Run> runs;
    for (std::int64_t py = box.top; py < box.bottom; ++py) {
        const std::uint8_t* coverage =
            mask.alpha.empty()
                ? nullptr
                : mask.alpha.data() + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.width);
        std::int64_t left = box.left;
        std::int64_t right = box.right;
        if (!paint.opaque) {
            if (coverage == nullptr)
                break;
            const detail::TextMask::Span& span = mask.covered[static_cast<std::size_t>(py - y)];
            left = std::max(left, x + span.begin);
            right = std::min(right, x + span.end);
            if (left >= right)
                continue;
        }
        Xrgb* row = dest.Pixels().data() + Index(dest, 0, py);
        ForEachRun(clip, py, left, right, runs, [&](std::int64_t l, std::int64_t r) {
            for (std::int64_t px = l; px < r; ++px) {
                const std::uint8_t a = coverage != nullptr ? coverage[px - x] : 0;
                if (a == 0 && !paint.opaque)
                    continue;
                row[px] = Blend(paint.opaque ? paint.background : row[px], paint.text, a);
            }
        });
    }
    return box;
}

constexpr Box unlimited{INT64_MIN / 4, INT64_MIN / 4, INT64_MAX / 4, INT64_MAX / 4};

// Splits a paragraph into lines no wider than `width`, breaking between words, and inside a word only
// when the word alone is wider than the line.
void WrapParagraph(const DeviceFont& font, std::string_view text, std::int64_t width,
                   std::vector<std::string>& lines) {
    auto fits = [&](std::string_view s) { return detail::MeasureLine(font, s).width <= width; };
    std::size_t start = 0;
    while (true) {
        if (start >= text.size()) {
            if (start == 0)
                lines.emplace_back();
            return;
        }
        std::size_t end = start; // end of the longest run of whole words that fits
        std::size_t scan = start;
        while (scan < text.size()) {
            std::size_t wordEnd = text.find(' ', scan);
            if (wordEnd == std::string_view::npos)
                wordEnd = text.size();
            if (wordEnd > start && !fits(text.substr(start, wordEnd - start)) && end > start)
                break;
            if (wordEnd > start && !fits(text.substr(start, wordEnd - start))) {
                // The first word alone is too wide: take as many characters of it as fit (at least one).
                std::size_t cut = start + CodePointLength(text, start);
                while (cut < wordEnd) {
                    const std::size_t next = cut + CodePointLength(text, cut);
                    if (!fits(text.substr(start, next - start)))
                        break;
                    cut = next;
                }
                end = cut;
                break;
            }
            end = wordEnd;
            scan = text.find_first_not_of(' ', wordEnd);
            if (scan == std::string_view::npos)
                scan = text.size();
        }
        std::size_t lineEnd = end;
        while (lineEnd > start && text[lineEnd - 1] == ' ')
            --lineEnd;
        lines.emplace_back(text.substr(start, lineEnd - start));
        start = text.find_first_not_of(' ', end);
        if (start == std::string_view::npos)
            return;
    }
}

} // namespace

void DeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (!target_ || text.empty())
        return;
    const DeviceFont& font = font_ ? *font_ : *detail::DefaultDeviceFont();
    const auto mask = detail::RenderLine(font, text);
    const Box box = PaintMask(*target_, clip_, *mask, x, y, unlimited,
                              {ToXrgb(textColor_), ToXrgb(bkColor_), bkMode_ == BackgroundMode::Opaque});
    Touched(box.left, box.top, box.right, box.bottom);
}

std::int32_t DeviceContext::DrawText(std::string_view text, const Rect& rect, unsigned flags) {
    if (text.empty())
        return 0;
    const DeviceFont& font = font_ ? *font_ : *detail::DefaultDeviceFont();
    const std::int64_t lineHeight = detail::LineHeight(font);
    const std::int64_t width = std::int64_t{rect.right} - rect.left;
    const std::int64_t height = std::int64_t{rect.bottom} - rect.top;

    std::vector<std::string> lines;
    if ((flags & DT_SINGLELINE) != 0) {
        std::string line(text);
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        lines.push_back(std::move(line));
    } else {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view paragraph = text.substr(start, end - start);
            if (!paragraph.empty() && paragraph.back() == '\r')
                paragraph.remove_suffix(1);
            if ((flags & DT_WORDBREAK) != 0)
                WrapParagraph(font, paragraph, width, lines);
            else
                lines.emplace_back(paragraph);
            start = end + 1;
        }
    }

    std::int64_t top = rect.top;
    if ((flags & DT_SINGLELINE) != 0 && (flags & DT_VCENTER) != 0)
        top += Half(height - lineHeight);
    const TextPaint paint{ToXrgb(textColor_), ToXrgb(bkColor_), bkMode_ == BackgroundMode::Opaque};
    const Box limit = BoxOf(rect);
    std::int64_t y = top;
    for (const std::string& line : lines) {
        if (target_ && !line.empty()) {
            const auto mask = detail::RenderLine(font, line);
            const std::int64_t x =
                (flags & DT_CENTER) != 0 ? rect.left + Half(width - mask->width) : rect.left;
            const Box box = PaintMask(*target_, clip_, *mask, x, y, limit, paint);
            Touched(box.left, box.top, box.right, box.bottom);
        }
        y += lineHeight;
    }
    // Like the system call: with vertical centring, the distance from the top to the bottom of the text.
    const std::int64_t result = y - rect.top;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(result, INT32_MIN, INT32_MAX));
}

Size DeviceContext::GetTextExtent(std::string_view text) const {
    const DeviceFont& font = font_ ? *font_ : *detail::DefaultDeviceFont();
    // What is measured is usually drawn next: the line rendered now is the one the drawing finds.
    return {detail::RenderLine(font, text)->width, detail::LineHeight(font)};
}

} // namespace platform
