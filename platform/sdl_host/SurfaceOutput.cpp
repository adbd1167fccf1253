#include "platform/sdl_host/SurfaceOutput.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/forms/ScaledFrame.h"

namespace platform {

void SurfaceOutput::Exposed() {
    // Fails harmlessly where the surface was dropped.
    SDL_UpdateWindowSurface(window_);
}

void SurfaceOutput::Present(const Frame& frame, std::span<const Rect> changed, int scale) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // A surface that SDL made anew (the window was resized or made again) shows nothing yet.
    const bool fresh = std::exchange(surfaceLost_, false) || surface != surface_;
    surface_ = surface;
    const Size size = frame.size();
    // The part of the frame that the surface has room for, in the frame's own pixels.
    const Rect reach{0, 0, std::min(surface->w / scale, size.width), std::min(surface->h / scale, size.height)};
    rects_.clear();
    auto add = [&](const Rect& r) {
        const Rect c = Intersection(r, reach);
        if (!IsEmpty(c)) rects_.push_back({c.left, c.top, c.right - c.left, c.bottom - c.top});
    };
    if (fresh) {
        add(reach);
    } else {
        for (const Rect& r : changed) add(r);
    }
    if (rects_.empty()) return;
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) return;
    const Uint32 format = surface->format->format;
    if (scale > 1) {
        PresentScaled(frame, surface, scale);
    } else if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // The window's own pixels are laid out as ours: compose straight into them.
        for (const SDL_Rect& r : rects_) {
            ComposeFrame(
                frame, {r.x, r.y, r.x + r.w, r.y + r.h}, static_cast<std::uint8_t*>(surface->pixels), surface->pitch);
        }
    } else {
        if (scratch_.Width() != size.width || scratch_.Height() != size.height)
            scratch_.Resize(size.width, size.height);
        auto* pixels = reinterpret_cast<std::uint8_t*>(scratch_.Pixels().data());
        const int pitch = size.width * static_cast<int>(sizeof(Xrgb));
        for (const SDL_Rect& r : rects_) {
            ComposeFrame(frame, {r.x, r.y, r.x + r.w, r.y + r.h}, pixels, pitch);
            SDL_ConvertPixels(r.w,
                              r.h,
                              SDL_PIXELFORMAT_RGB888,
                              pixels + r.y * pitch + r.x * 4,
                              pitch,
                              format,
                              static_cast<std::uint8_t*>(surface->pixels) + r.y * surface->pitch +
                                  r.x * surface->format->BytesPerPixel,
                              surface->pitch);
        }
    }
    if (lock) SDL_UnlockSurface(surface);
    if (scale > 1) {
        for (SDL_Rect& r : rects_) r = {r.x * scale, r.y * scale, r.w * scale, r.h * scale};
    }
    Send(surface, rects_, fresh);
}

// The changed parts of the frame (rects_, in its own pixels) shown as squares of the scale: composed at
// the frame's size, then each pixel written as its square, straight into a surface laid out as ours,
// else through a scaled copy converted as at scale 1.
void SurfaceOutput::PresentScaled(const Frame& frame, SDL_Surface* surface, int scale) {
    const Size size = frame.size();
    if (scratch_.Width() != size.width || scratch_.Height() != size.height) scratch_.Resize(size.width, size.height);
    auto* pixels = reinterpret_cast<std::uint8_t*>(scratch_.Pixels().data());
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(size.width) * 4;
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (!direct && (scaledScratch_.Width() != size.width * scale || scaledScratch_.Height() != size.height * scale)) {
        scaledScratch_.Resize(size.width * scale, size.height * scale);
    }
    for (const SDL_Rect& r : rects_) {
        const Rect area{r.x, r.y, r.x + r.w, r.y + r.h};
        ComposeFrame(frame, area, pixels, pitch);
        if (direct) {
            CopyScaled(scratch_, area, scale, static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
            continue;
        }
        const std::ptrdiff_t scaledPitch = static_cast<std::ptrdiff_t>(scaledScratch_.Width()) * 4;
        CopyScaled(scratch_, area, scale, scaledScratch_.Pixels().data(), scaledPitch);
        const Rect s = ScaleRect(area, scale);
        SDL_ConvertPixels(s.right - s.left,
                          s.bottom - s.top,
                          SDL_PIXELFORMAT_RGB888,
                          reinterpret_cast<std::uint8_t*>(scaledScratch_.Pixels().data()) + s.top * scaledPitch +
                              s.left * 4,
                          static_cast<int>(scaledPitch),
                          format,
                          static_cast<std::uint8_t*>(surface->pixels) + s.top * surface->pitch +
                              s.left * surface->format->BytesPerPixel,
                          surface->pitch);
    }
}

void SurfaceOutput::Send(SDL_Surface*, std::span<const SDL_Rect> rects, bool) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

} // namespace platform
