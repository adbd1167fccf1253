#pragma once
// A frame of the program's own pixels shown at the desktop's integer scale: every pixel of the frame is a
// square of scale by scale pixels on the screen, and a screen position maps back to the pixel it shows.
// The hosts share these steps, so that what the test host records is what a desktop shows.

#include <cstddef>
#include <cstdint>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"

namespace platform {

// The screen rectangle that shows `frameRect` of a frame.
Rect ScaleRect(Rect frameRect, int scale);

// Writes `frameRect` of `frame` (clipped to it) into a 32-bit XRGB image of the frame's size times the
// scale; `pitchBytes` is the length of one of its rows. `set` is or-ed into every pixel written (an
// opaque alpha for a screen that reads one).
void CopyScaled(const Bitmap& frame, Rect frameRect, int scale, std::uint32_t* screen, std::ptrdiff_t pitchBytes,
                std::uint32_t set = 0);

// The whole frame as the screen shows it.
Bitmap Scaled(const Bitmap& frame, int scale);

// The frame pixel that a screen position (client-relative, possibly outside) falls on.
float UnscalePosition(float screen, int scale);

} // namespace platform
