// Text on a drawing context: one line at a point, and text laid out in a rectangle (centred, on one
// line or word-wrapped), from the coverage masks of the device fonts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/FontRaster.h"
#include "platform/drawing/Pixels.h"

namespace platform {

using detail::Blend;
using detail::Box;
using detail::BoxOf;
using detail::ForEachRun;
using detail::Index;
using detail::Reachable;

namespace {

// Floor division for centring with negative leftovers (text wider than its rectangle).
std::int64_t Half(std::int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// Length in bytes of the UTF-8 sequence starting at text[i] (1 for stray bytes).
std::size_t CodePointLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    n = std::min(n, text.size() - i);
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return k;
    }
    return n;
}

struct TextPaint {
    Xrgb text;
    Xrgb background;
    bool opaque;
};

// The text colour laid over any pixel at a coverage, exactly as Blend does it, for a whole line: the text's
// part of every channel is worked out once per coverage, and the three channels of a pixel are mixed at
// once in 16-bit lanes of one word (no lane passes 65407, and up to there (t + (t >> 8) + 1) >> 8 is t / 255).
class TextOver {
public:
    explicit TextOver(Xrgb text) : text_(text) {
        const std::uint64_t lanes = Lanes(text);
        std::uint64_t part = 0x007F007F007F;
        for (std::uint64_t& p : part_) {
            p = part;
            part += lanes;
        }
    }
    Xrgb operator()(Xrgb under, std::uint8_t alpha) const {
        if (alpha == 255) return text_;
        constexpr std::uint64_t low = 0x00FF00FF00FF;
        std::uint64_t t = part_[alpha] + Lanes(under) * (255u - alpha);
        t = ((t + ((t >> 8) & low) + 0x000100010001) >> 8) & low;
        return static_cast<Xrgb>(((t >> 16) & 0xFF0000) | ((t >> 8) & 0xFF00) | (t & 0xFF));
    }

private:
    static std::uint64_t Lanes(Xrgb c) {
        return (std::uint64_t{c & 0xFF0000} << 16) | (std::uint64_t{c & 0xFF00} << 8) | (c & 0xFF);
    }
    Xrgb text_;
    std::array<std::uint64_t, 256> part_;
};

// Lays one line's coverage mask with its top-left at (x, y), limited to `limit`.
// Returns the box it may have touched.
Box PaintMask(Bitmap& dest, const std::optional<Region>& clip, const detail::TextMask& mask, std::int64_t x,
              std::int64_t y, const Box& limit, const TextPaint& paint) {
    Box box{x, y, x + mask.width, y + mask.height};
    box.Intersect(limit);
    box.Intersect(Reachable(dest, clip));
    if (box.Empty()) return box;
    std::vector<Region::Run> runs;
    if (paint.opaque) {
        for (std::int64_t py = box.top; py < box.bottom; ++py) {
            const std::uint8_t* coverage =
                mask.alpha.empty()
                    ? nullptr
                    : mask.alpha.data() + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.width);
            Xrgb* row = dest.Pixels().data() + Index(dest, 0, py);
            ForEachRun(clip, py, box.left, box.right, runs, [&](std::int64_t l, std::int64_t r) {
                for (std::int64_t px = l; px < r; ++px)
                    row[px] = Blend(paint.background, paint.text, coverage != nullptr ? coverage[px - x] : 0);
            });
        }
        return box;
    }
    if (mask.alpha.empty()) return box;
    const TextOver over(paint.text);
    for (std::int64_t py = box.top; py < box.bottom; ++py) {
        const std::uint8_t* coverage =
            mask.alpha.data() + static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.width);
        const detail::TextMask::Span& span = mask.covered[static_cast<std::size_t>(py - y)];
        const std::int64_t left = std::max(box.left, x + span.begin);
        const std::int64_t right = std::min(box.right, x + span.end);
        if (left >= right) continue;
        Xrgb* row = dest.Pixels().data() + Index(dest, 0, py);
        ForEachRun(clip, py, left, right, runs, [&](std::int64_t l, std::int64_t r) {
            for (std::int64_t px = l; px < r; ++px) {
                const std::uint8_t a = coverage[px - x];
                if (a != 0) row[px] = over(row[px], a);
            }
        });
    }
    return box;
}

constexpr Box unlimited{INT64_MIN / 4, INT64_MIN / 4, INT64_MAX / 4, INT64_MAX / 4};

// Splits a paragraph into lines no wider than `width`, breaking between words, and inside a word only
// when the word alone is wider than the line.
void WrapParagraph(const DeviceFont& font, std::string_view text, std::int64_t width, std::vector<std::string>& lines) {
    auto fits = [&](std::string_view s) { return detail::MeasureLine(font, s).width <= width; };
    std::size_t start = 0;
    while (true) {
        if (start >= text.size()) {
            if (start == 0) lines.emplace_back();
            return;
        }
        std::size_t end = start; // end of the longest run of whole words that fits
        std::size_t scan = start;
        while (scan < text.size()) {
            std::size_t wordEnd = text.find(' ', scan);
            if (wordEnd == std::string_view::npos) wordEnd = text.size();
            if (wordEnd > start && !fits(text.substr(start, wordEnd - start)) && end > start) break;
            if (wordEnd > start && !fits(text.substr(start, wordEnd - start))) {
                // The first word alone is too wide: take as many characters of it as fit (at least one).
                std::size_t cut = start + CodePointLength(text, start);
                while (cut < wordEnd) {
                    const std::size_t next = cut + CodePointLength(text, cut);
                    if (!fits(text.substr(start, next - start))) break;
                    cut = next;
                }
                end = cut;
                break;
            }
            end = wordEnd;
            scan = text.find_first_not_of(' ', wordEnd);
            if (scan == std::string_view::npos) scan = text.size();
        }
        std::size_t lineEnd = end;
        while (lineEnd > start && text[lineEnd - 1] == ' ') --lineEnd;
        lines.emplace_back(text.substr(start, lineEnd - start));
        start = text.find_first_not_of(' ', end);
        if (start == std::string_view::npos) return;
    }
}

} // namespace

void DeviceContext::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (!target_ || text.empty()) return;
    const DeviceFont& font = font_ ? *font_ : *detail::DefaultDeviceFont();
    const auto mask = detail::RenderLine(font, text);
    const Box box = PaintMask(*target_,
                              clip_,
                              *mask,
                              x,
                              y,
                              unlimited,
                              {ToXrgb(textColor_), ToXrgb(bkColor_), bkMode_ == BackgroundMode::Opaque});
    Touched(box.left, box.top, box.right, box.bottom);
}

std::int32_t DeviceContext::DrawText(std::string_view text, const Rect& rect, unsigned flags) {
    if (text.empty()) return 0;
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
            if (end == std::string_view::npos) end = text.size();
            std::string_view paragraph = text.substr(start, end - start);
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
            if ((flags & DT_WORDBREAK) != 0)
                WrapParagraph(font, paragraph, width, lines);
            else
                lines.emplace_back(paragraph);
            start = end + 1;
        }
    }

    std::int64_t top = rect.top;
    if ((flags & DT_SINGLELINE) != 0 && (flags & DT_VCENTER) != 0) top += Half(height - lineHeight);
    const TextPaint paint{ToXrgb(textColor_), ToXrgb(bkColor_), bkMode_ == BackgroundMode::Opaque};
    const Box limit = BoxOf(rect);
    std::int64_t y = top;
    for (const std::string& line : lines) {
        if (target_ && !line.empty()) {
            const auto mask = detail::RenderLine(font, line);
            const std::int64_t x = (flags & DT_CENTER) != 0 ? rect.left + Half(width - mask->width) : rect.left;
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
