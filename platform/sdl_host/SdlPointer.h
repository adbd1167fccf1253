#pragma once
// The pointer's shapes over SDL's cursors, made once each; a picture pointer made again only when its
// picture changes.

#include <cstdint>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Host.h"

struct SDL_Cursor;

namespace platform {

class SdlPointer {
public:
    SdlPointer() = default;
    ~SdlPointer(); // the default pointer again, every cursor freed: before SDL's video quits
    SdlPointer(const SdlPointer&) = delete;
    SdlPointer& operator=(const SdlPointer&) = delete;

    // `scale`: the screen pixels of one of the program's.
    void Set(PointerShape shape, const Bitmap* customPicture, int scale);

private:
    SDL_Cursor* CursorFrom(const Bitmap& picture, int scale);

    SDL_Cursor* wait_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* custom_ = nullptr;
    std::int32_t customWidth_ = 0, customHeight_ = 0;
    std::vector<Xrgb> customPixels_;
};

} // namespace platform
