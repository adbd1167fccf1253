// Pictures: bitmaps with their HIMETRIC size, decoded from PNG data with SDL2_image.

#include "platform/Picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <limits>

#include "platform/Resources.h"

namespace platform {

// Multiplies in 64 bits so that no 32-bit pixel count overflows; 96 pixels give 243888 / 96, which
// is 2540.
std::int32_t PixelsToHimetric(std::int32_t pixels) {
    // floor(pixels * 2540 / 96 + 1/2) in integers: floor((pixels * 2540 + 48) / 96).
    const std::int64_t top = std::int64_t{pixels} * 2540 + 48;
    // Division truncates toward zero, so a negative value with a remainder needs one step down to
    // be a floor: for -1 pixel, -2492 / 96 gives -25, corrected to -26.
    std::int64_t q = top / 96;
    if (top % 96 != 0 && top < 0)
        --q;
    // Beyond about 81 million pixels the result no longer fits 32 bits and sticks at the limit.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(q, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

PicturePtr PictureFromBitmap(Bitmap bitmap) {
    auto picture = std::make_shared<Picture>();
    // Both sizes must be read before the bitmap is moved from below.
    picture->widthHimetric = PixelsToHimetric(bitmap.Width());
    picture->heightHimetric = PixelsToHimetric(bitmap.Height());
    picture->bitmap = std::make_shared<Bitmap>(std::move(bitmap));
    return picture;
}

PicturePtr LoadPicture(std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    // Initialised once, on the first call that gets here; a failure is remembered and every later
    // call returns null.
    static const bool ready = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!ready)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (stream == nullptr)
        return nullptr;
    // The 1 hands the stream over to be closed, on failure too, so no path here frees it.
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (decoded == nullptr)
        return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr)
        return nullptr;
    Bitmap bitmap(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may include padding after the pixels, so the row is found by
        // bytes before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        auto out = bitmap.Row(y);
        for (int x = 0; x < argb->w; ++x) {
            // Pictures are opaque: a translucent pixel shows as it would over black.
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 255) {
                out[static_cast<std::size_t>(x)] = p & 0x00FFFFFFu;
                continue;
            }
            // Rounds to nearest: c = 200 with a = 128 gives 25727 / 255, which is 100.
            const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[static_cast<std::size_t>(x)] =
                (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return PictureFromBitmap(std::move(bitmap));
}

// Null means either that no such PNG resource was found or that it could not be decoded.
PicturePtr LoadResPicture(std::string_view name) {
    const auto data = FindResource(name, "PNG");
    if (!data)
        return nullptr;
    return LoadPicture(*data);
}

} // namespace platform
