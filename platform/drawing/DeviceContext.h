#pragma once
// A drawing context over one bitmap: a window's client area, a child surface or a memory context. It
// carries the selected pen, font, text colour, background mode and clip region. Every primitive clips to
// the target bitmap and to the clip region; coordinates of any size are safe.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Color.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/Region.h"

namespace platform {

constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr unsigned DT_CENTER = 0x01;
constexpr unsigned DT_VCENTER = 0x04;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;

enum class BackgroundMode { Transparent, Opaque };

struct Pen {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    std::int32_t width = 1;
    COLORREF color{0};
    friend bool operator==(const Pen&, const Pen&) = default;
};

class DeviceContext {
public:
    // A context over a shared bitmap. onRelease runs when the context is destroyed (a window context
    // uses it to schedule the window's presentation).
    explicit DeviceContext(std::shared_ptr<Bitmap> target, int dpiX = 96, int dpiY = 96,
                           std::function<void()> onRelease = {});
    DeviceContext(DeviceContext&&) noexcept;
    DeviceContext& operator=(DeviceContext&&) noexcept;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    ~DeviceContext();

    // CreateCompatibleDC: a memory context with the same resolution, holding a 1x1 bitmap until another
    // is selected.
    static DeviceContext CreateCompatible(const DeviceContext& like);

    // SelectObject for bitmaps, pens and fonts: each returns what was selected before.
    std::shared_ptr<Bitmap> SelectBitmap(std::shared_ptr<Bitmap> bitmap);
    Pen SelectPen(const Pen& pen);
    DeviceFontPtr SelectFont(DeviceFontPtr font);

    const std::shared_ptr<Bitmap>& Target() const { return target_; }
    // Tells `report` the bounds of every drawing that reaches the bitmap targeted now (and no other
    // bitmap selected later): a window's context uses it to learn which part of the window changed.
    void ReportDrawing(std::function<void(const Rect&)> report);
    const Pen& CurrentPen() const { return pen_; }
    const DeviceFontPtr& CurrentFont() const { return font_; }

    COLORREF SetTextColor(COLORREF color); // returns the previous colour
    COLORREF TextColor() const { return textColor_; }
    BackgroundMode SetBkMode(BackgroundMode mode);
    COLORREF SetBkColor(COLORREF color);

    int GetDeviceCaps(int index) const; // LOGPIXELSX, LOGPIXELSY; 0 for anything else
    void SetResolution(int dpiX, int dpiY);

    // SelectClipRgn: the region is copied; nullptr removes the clipping. Device coordinates.
    void SelectClipRegion(const Region* region);
    const std::optional<Region>& ClipRegion() const { return clip_; }

    // SRCCOPY block copy. Source pixels outside the source bitmap are not copied (the destination keeps
    // them); destination pixels outside the target or the clip region are not written.
    void BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const DeviceContext& source,
                std::int32_t sourceX, std::int32_t sourceY);
    void BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const Bitmap& source,
                std::int32_t sourceX, std::int32_t sourceY);

    // MoveToEx / LineTo with the selected pen; the end point is not drawn. Returns the previous position.
    Point MoveTo(std::int32_t x, std::int32_t y);
    void LineTo(std::int32_t x, std::int32_t y);
    Point CurrentPosition() const { return position_; }

    void FillRect(const Rect& rect, COLORREF color);

    // TextOut: UTF-8 text, top-left of the text cell at (x, y), in the selected font and text colour. In
    // transparent mode only the glyphs' pixels are touched.
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
    // DrawText with DT_CENTER, DT_VCENTER, DT_SINGLELINE and DT_WORDBREAK; clipped to the rectangle.
    // Returns the height of the text drawn.
    std::int32_t DrawText(std::string_view text, const Rect& rect, unsigned flags);
    // GetTextExtentPoint32: width and height of one line of text in the selected font.
    Size GetTextExtent(std::string_view text) const;

private:
    bool Writable(std::int32_t x, std::int32_t y) const; // inside the target and the clip region
    void Touched(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;

    std::shared_ptr<Bitmap> target_;
    int dpiX_ = 96;
    int dpiY_ = 96;
    std::function<void()> onRelease_;
    std::function<void(const Rect&)> report_;
    const Bitmap* reported_ = nullptr; // the bitmap whose drawings are reported
    Pen pen_{};
    DeviceFontPtr font_;
    COLORREF textColor_{0};
    COLORREF bkColor_{0x00FFFFFF};
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    std::optional<Region> clip_;
    Point position_{};
};

} // namespace platform
