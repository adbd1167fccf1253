/*
 * Adapts a single picture to frame presentation by marking its whole area changed.
 */
#include "platform/forms/Host.h"

namespace platform {

void Host::Present(WindowId window, const Bitmap& whole) {
    const Rect all{0, 0, whole.Width(), whole.Height()};
    Present(window, Frame{&whole, {}}, std::span<const Rect>(&all, 1));
}

} // namespace platform
