#pragma once

namespace platform {

// The frame that a window manager puts around a window, in screen pixels.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};

} // namespace platform
