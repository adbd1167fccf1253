/*
 * Remembers the pointer shape and its custom picture, passing changes to a host that must outlive
 * this object; the screen size is asked of the host each time.
 */
#pragma once
// The application-wide pointer shape and the screen's size.

#include <cstdint>

#include "platform/drawing/Geometry.h"
#include "platform/drawing/Picture.h"
#include "platform/forms/Host.h"

namespace platform {

class Screen {
public:
    explicit Screen(Host& host) : host_(host) {}

    void SetMousePointer(PointerShape shape);
    PointerShape MousePointer() const { return pointer_; }
    void SetMouseIcon(PicturePtr picture);
    const PicturePtr& MouseIcon() const { return icon_; }

    Size SizePixels() const { return host_.ScreenSize(); }
    static constexpr std::int32_t TwipsPerPixelX = 15;
    static constexpr std::int32_t TwipsPerPixelY = 15;

private:
    Host& host_;
    PointerShape pointer_ = PointerShape::Default;
    // Kept while another shape is shown, ready for a later switch to Custom.
    PicturePtr icon_;
};

} // namespace platform
