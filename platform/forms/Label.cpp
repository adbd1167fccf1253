// Labels: a caption drawn by the form's compositor, centred and word-wrapped within the label's box.

#include "platform/forms/Label.h"

#include <algorithm>

#include "platform/drawing/FontSystem.h"
#include "platform/forms/Form.h"

namespace platform {

// Registers with the form and leaves it again in the destructor, through a plain reference, so the
// form must outlive the label.
Label::Label(Form& parent) : parent_(parent) { parent_.AddLabel(this); }

Label::~Label() { parent_.RemoveLabel(this); }

// Its text is drawn within its rectangle only.
void Label::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    // Both rectangles need repainting: the old one before the fields change and the new one after,
    // or stale text would stay behind.
    parent_.Invalidate(Bounds());
    left_ = left;
    top_ = top;
    // A negative size becomes 0, and DrawOnto then draws nothing.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    parent_.Invalidate(Bounds());
}

void Label::SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    parent_.Invalidate(Bounds());
}

void Label::SetFont(const StdFont& font) {
    font_ = font;
    // The cached font was made from the old description; dropping it makes the next DrawOnto
    // create another.
    deviceFont_.reset();
    parent_.Invalidate(Bounds());
}

void Label::SetForeColor(COLORREF color) {
    foreColor_ = color;
    parent_.Invalidate(Bounds());
}

void Label::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    parent_.Invalidate(Bounds());
}

void Label::DrawOnto(DeviceContext& dc) const {
    if (!visible_ || caption_.empty() || width_ == 0 || height_ == 0) return;
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    // A font made for a resolution of 96 is replaced when the context reports 120.
    if (!deviceFont_ || deviceFontDpi_ != dpi) {
        deviceFont_ = CreateDeviceFont(font_, dpi);
        deviceFontDpi_ = dpi;
    }
    // The context gets its earlier font, colour and mode back afterwards.
    DeviceFontPtr previousFont = dc.SelectFont(deviceFont_);
    COLORREF previousColor = dc.SetTextColor(foreColor_);
    BackgroundMode previousMode = dc.SetBkMode(BackgroundMode::Transparent);
    dc.DrawText(caption_, Bounds(), DT_CENTER | DT_WORDBREAK);
    dc.SetBkMode(previousMode);
    dc.SetTextColor(previousColor);
    dc.SelectFont(std::move(previousFont));
}

} // namespace platform
