#pragma once
// A child picture surface of a form: pixels of its own, kept between frames, laid over the form's client
// area, with pointer events of its own.

#include <cstdint>
#include <memory>

#include "platform/drawing/Color.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/Picture.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

namespace platform {

class PictureBox {
public:
    explicit PictureBox(Form& parent);
    ~PictureBox();
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Move sets position and size in one call, in the parent's client pixels. A new size clears the
    // surface to its back colour (it does not keep its picture).
    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }
    void SetBackColor(COLORREF color);
    COLORREF BackColor() const { return backColor_; }
    void SetForeColor(COLORREF color);
    COLORREF ForeColor() const { return foreColor_; }
    void SetPicture(PicturePtr picture); // drawn at (0, 0); a hidden surface can carry a picture unseen
    const PicturePtr& Picture() const { return picture_; }

    DeviceContext& Hdc();  // the surface's own context (persistent)
    DeviceContext GetDC(); // a window context of the surface
    std::shared_ptr<const Bitmap> SurfaceBitmap() const { return bitmap_; }
    Form& Parent() const { return parent_; }
    void Refresh(); // raises Paint

    Event<> Paint;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

private:
    void Changed(const Rect& surface) const; // a part of the surface, in its own pixels
    void ChangedAll() const;
    void Own(); // gives the surface pixels of its own before anything writes to them

    Form& parent_;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    COLORREF backColor_{0x00C0C0C0};
    COLORREF foreColor_{0};
    PicturePtr picture_;
    std::shared_ptr<Bitmap> bitmap_ = std::make_shared<Bitmap>();
    bool borrowed_ = false; // bitmap_ is the picture's own, shown as it is until something draws
    std::unique_ptr<DeviceContext> hdc_;
};

} // namespace platform
