/*
 * Enlarges frames by an integer scale and maps screen positions back to frame pixels. Scaled
 * allocates the enlarged bitmap and has CopyScaled fill it, while other callers can pass one
 * changed rectangle and their own row pitch. Nothing is kept between calls.
 */
#include "platform/forms/ScaledFrame.h"

#include <algorithm>
#include <cmath>

namespace platform {

Rect ScaleRect(Rect r, int scale) { return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale}; }

void CopyScaled(const Bitmap& frame, Rect r, int scale, std::uint32_t* screen, std::ptrdiff_t pitchBytes,
                std::uint32_t set) {
    int left = std::max(0, r.left), top = std::max(0, r.top);
    int right = std::min(frame.Width(), r.right), bottom = std::min(frame.Height(), r.bottom);
    // A rectangle wholly outside the frame writes nothing.
    if (left >= right || top >= bottom || scale < 1) return;
    auto* base = reinterpret_cast<unsigned char*>(screen);
    std::size_t width = static_cast<std::size_t>(right - left) * scale;
    for (int y = top; y < bottom; ++y) {
        auto src = frame.Row(y);
        // The pitch counts bytes, so rows are stepped in bytes and columns in pixels: at scale 2,
        // frame pixel (5, 3) starts 6 rows down and 10 pixels in.
        auto* first = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * scale * pitchBytes) +
                      static_cast<std::ptrdiff_t>(left) * scale;
        std::uint32_t* out = first;
        for (int x = left; x < right; ++x) out = std::fill_n(out, scale, src[x] | set);
        // The other rows of the square are the first one again.
        for (int k = 1; k < scale; ++k) {
            std::copy_n(first,
                        width,
                        reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(first) + k * pitchBytes));
        }
    }
}

Bitmap Scaled(const Bitmap& frame, int scale) {
    Bitmap out(frame.Width() * scale, frame.Height() * scale);
    CopyScaled(frame,
               {0, 0, frame.Width(), frame.Height()},
               scale,
               out.Pixels().data(),
               static_cast<std::ptrdiff_t>(out.Width()) * 4);
    return out;
}

float UnscalePosition(float screen, int scale) {
    // Rounds down rather than towards zero, so -1 at scale 2 gives -1, still outside the frame,
    // and not pixel 0.
    return scale <= 1 ? screen : std::floor(screen / static_cast<float>(scale));
}

} // namespace platform
