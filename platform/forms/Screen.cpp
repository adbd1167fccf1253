// The pointer shape is application-wide; the host is told only when it changes.

#include "platform/forms/Screen.h"

namespace platform {

void Screen::SetMousePointer(PointerShape shape) {
    if (shape == pointer_) return;
    pointer_ = shape;
    const Bitmap* custom = shape == PointerShape::Custom && icon_ && icon_->bitmap ? icon_->bitmap.get() : nullptr;
    host_.SetPointer(shape, custom);
}

void Screen::SetMouseIcon(PicturePtr picture) {
    icon_ = std::move(picture);
    if (pointer_ == PointerShape::Custom) {
        host_.SetPointer(pointer_, icon_ && icon_->bitmap ? icon_->bitmap.get() : nullptr);
    }
}

} // namespace platform
