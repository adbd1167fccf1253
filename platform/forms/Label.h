#pragma once
// A label of a form: drawn over the form's client area when its frame is composed.

#include <cstdint>
#include <string>

#include "platform/drawing/Color.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Font.h"
#include "platform/drawing/Geometry.h"

namespace platform {

class Form;

// A transparent label: its caption centred and word-wrapped in its rectangle, in its font and colour.
class Label {
public:
    explicit Label(Form& parent);
    ~Label();
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    void Move(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    Rect Bounds() const { return {left_, top_, left_ + width_, top_ + height_}; }
    void SetCaption(std::string caption);
    const std::string& Caption() const { return caption_; }
    void SetFont(const StdFont& font);
    const StdFont& Font() const { return font_; }
    void SetForeColor(COLORREF color);
    COLORREF ForeColor() const { return foreColor_; }
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    void DrawOnto(DeviceContext& dc) const; // used by the compositor

private:
    Form& parent_;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_;
    StdFont font_{};
    COLORREF foreColor_{0};
    bool visible_ = true;
    mutable DeviceFontPtr deviceFont_; // kept between frames, with the resolution it was made for
    mutable int deviceFontDpi_ = 0;
};

} // namespace platform
