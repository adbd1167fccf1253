/*
 * Chooses the SDL cursor for a pointer shape and sets it. Set starts from SDL's default cursor and
 * replaces it only when the wanted one could be had, so a failure still leaves a usable pointer.
 * The created cursors are kept in the object between calls and freed in its destructor.
 */
#include "platform/sdl_host/SdlPointer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/forms/ScaledFrame.h"

namespace platform {

// The default cursor is set first, so that none of those freed below is still the current one.
SdlPointer::~SdlPointer() {
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (custom_) SDL_FreeCursor(custom_);
    if (wait_) SDL_FreeCursor(wait_);
    if (hand_) SDL_FreeCursor(hand_);
}

void SdlPointer::Set(PointerShape shape, const Bitmap* customPicture, int scale) {
    SDL_Cursor* cursor = SDL_GetDefaultCursor();
    if (shape == PointerShape::Hourglass) {
        // A failed creation leaves null here, so the next call tries again.
        if (!wait_) wait_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (wait_) cursor = wait_;
    } else if (shape == PointerShape::Custom) {
        if (customPicture && customPicture->Width() > 0 && customPicture->Height() > 0) {
            if (SDL_Cursor* made = CursorFrom(*customPicture, scale)) cursor = made;
        } else {
            if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
            if (hand_) cursor = hand_;
        }
    }
    SDL_SetCursor(cursor);
}

// A picture pointer with its hot spot at the top-left pixel, opaque as the picture is.
SDL_Cursor* SdlPointer::CursorFrom(const Bitmap& picture, int scale) {
    if (custom_ && customWidth_ == picture.Width() && customHeight_ == picture.Height() &&
        customPixels_.size() == picture.Pixels().size() &&
        std::equal(customPixels_.begin(), customPixels_.end(), picture.Pixels().begin())) {
        return custom_;
    }
    // A pointer of the program's pixels is as large as they are on the screen.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, picture.Width() * scale, picture.Height() * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    CopyScaled(picture,
               {0, 0, picture.Width(), picture.Height()},
               scale,
               static_cast<std::uint32_t*>(surface->pixels),
               surface->pitch);
    // The surface's format has an alpha byte, and a pixel with 0 there would be transparent:
    // 0x00FF0000 becomes 0xFFFF0000.
    for (int y = 0; y < surface->h; ++y) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) dst[x] |= 0xFF000000u;
    }
    SDL_Cursor* made = SDL_CreateColorCursor(surface, 0, 0);
    SDL_FreeSurface(surface);
    if (!made) return nullptr;
    // The cached cursor is replaced only after the new one exists, and the new one is set before
    // the old is freed if that was showing.
    SDL_Cursor* old = custom_;
    custom_ = made;
    customWidth_ = picture.Width();
    customHeight_ = picture.Height();
    customPixels_.assign(picture.Pixels().begin(), picture.Pixels().end());
    if (old) {
        if (SDL_GetCursor() == old) SDL_SetCursor(made);
        SDL_FreeCursor(old);
    }
    return made;
}

} // namespace platform
