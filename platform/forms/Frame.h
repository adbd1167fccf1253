#pragma once
// What a window shows, as the host is handed it: the window's own pixels with the visible child surfaces
// over them, each at its place, and the parts of it that changed since the last presentation. Composing
// happens at present time, straight into whatever the host shows, and only where something changed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"

namespace platform {

struct FrameLayer {
    const Bitmap* bitmap = nullptr; // opaque
    Point origin;
};

struct Frame {
    const Bitmap* base = nullptr;     // the client area (with its labels drawn over it, where it has any)
    std::span<const FrameLayer> over; // bottom to top
    Size size() const { return base ? Size{base->Width(), base->Height()} : Size{}; }
};

// Writes the frame's pixels of `area` (clipped to the frame) into 32-bit XRGB pixels at the same
// coordinates of `target`, whose rows lie `pitchBytes` apart.
void ComposeFrame(const Frame& frame, const Rect& area, std::uint8_t* target, std::ptrdiff_t pitchBytes);

Rect Intersection(const Rect& a, const Rect& b);
bool IsEmpty(const Rect& r);

} // namespace platform
