// Child picture surfaces of a form: persistent pixels of their own, laid over the form's client area.

#include "platform/forms/PictureBox.h"

#include <algorithm>

#include "platform/drawing/FontSystem.h"
#include "platform/forms/Application.h"
#include "platform/forms/Backgrounds.h"

namespace platform {

using detail::CopyInto;
using detail::Offset;
using detail::PaintBackground;

PictureBox::PictureBox(Form& parent) : parent_(parent) { parent_.AddChild(this); }

PictureBox::~PictureBox() {
    *alive_ = false;
    if (parent_.app_) parent_.app_->ForgetSurface(this);
    parent_.RemoveChild(this);
}

void PictureBox::Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    width = std::max(0, width);
    height = std::max(0, height);
    ChangedAll(); // where it was
    left_ = left;
    top_ = top;
    if (width != width_ || height != height_) {
        // The bitmap may still be the picture's own, and resizing it would alter the picture.
        Own();
        width_ = width;
        height_ = height;
        bitmap_->Resize(width_, height_, ToXrgb(backColor_));
        bitmap_->Fill(ToXrgb(backColor_));
    }
    ChangedAll(); // where it is
}

void PictureBox::Changed(const Rect& surface) const {
    // A hidden surface reports nothing. Otherwise the rectangle moves to client pixels: {0, 0, 10,
    // 10} on a surface at (20, 30) becomes {20, 30, 30, 40}.
    if (visible_ && *parent_.alive_) parent_.Invalidate(Offset(surface, left_, top_));
}

void PictureBox::ChangedAll() const { Changed({0, 0, width_, height_}); }

void PictureBox::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Changed ignores a hidden surface, so this one counts as visible while its area is
    // invalidated, for hiding as well as for showing.
    visible_ = true;
    ChangedAll();
    visible_ = visible;
}

void PictureBox::Own() {
    // Pixels already owned are not copied again, so bitmap_ stays the one that hdc_ draws into.
    if (!borrowed_) return;
    borrowed_ = false;
    bitmap_ = std::make_shared<Bitmap>(*bitmap_);
}

void PictureBox::SetBackColor(COLORREF color) {
    backColor_ = color;
    Own();
    PaintBackground(*bitmap_, backColor_, picture_);
    ChangedAll();
}

void PictureBox::SetForeColor(COLORREF color) {
    foreColor_ = color;
    if (hdc_) hdc_->SetTextColor(foreColor_);
}

void PictureBox::SetPicture(PicturePtr picture) {
    picture_ = std::move(picture);
    const Bitmap* shown = picture_ ? picture_->bitmap.get() : nullptr;
    // A surface never sized takes its picture's size, so a hidden surface can serve as the source of
    // block copies of the whole picture; until something draws on it, it shows the picture's own pixels.
    if (shown && !hdc_ &&
        ((width_ == 0 && height_ == 0) || (borrowed_ && width_ == shown->Width() && height_ == shown->Height()))) {
        width_ = shown->Width();
        height_ = shown->Height();
        // Shares the pixels instead of copying them. An existing hdc_ rules this out, because the
        // context would go on drawing into the earlier bitmap.
        bitmap_ = picture_->bitmap;
        borrowed_ = true;
        ChangedAll();
        return;
    }
    Own();
    // An unsized surface gets here only when hdc_ exists; its bitmap is resized in place, so the
    // context keeps its target.
    if (shown && width_ == 0 && height_ == 0) {
        width_ = shown->Width();
        height_ = shown->Height();
        bitmap_->Resize(width_, height_, ToXrgb(backColor_));
    }
    if (shown) {
        CopyInto(*bitmap_, *shown, 0, 0);
    } else {
        bitmap_->Fill(ToXrgb(backColor_));
    }
    ChangedAll();
}

DeviceContext& PictureBox::Hdc() {
    if (!hdc_) {
        // Must come before the context is made, or drawing would change the picture itself.
        Own();
        hdc_ = std::make_unique<DeviceContext>(bitmap_);
        hdc_->SelectFont(CreateDeviceFont(StdFont{}, hdc_->GetDeviceCaps(LOGPIXELSY)));
        hdc_->SetTextColor(foreColor_);
        hdc_->SetBkMode(BackgroundMode::Transparent);
        hdc_->ReportDrawing([this](const Rect& r) { Changed(r); });
    }
    return *hdc_;
}

DeviceContext PictureBox::GetDC() {
    Own();
    DeviceContext dc(bitmap_);
    // The caller owns this context and may keep it longer than the surface; the shared flag then
    // still exists and reads false.
    dc.ReportDrawing([this, alive = alive_](const Rect& r) {
        if (*alive) Changed(r);
    });
    return dc;
}

void PictureBox::Refresh() {
    ChangedAll();
    // Raised from a copy, because a handler may destroy the surface and Paint with it.
    Event<> paint = Paint;
    paint.Raise();
}

} // namespace platform
