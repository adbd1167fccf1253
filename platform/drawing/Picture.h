#pragma once
// A picture as the forms layer hands it around: a bitmap and its size in HIMETRIC (hundredths of a
// millimetre), shared by reference between its owners. "No picture" is a null pointer.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/drawing/Bitmap.h"

namespace platform {

struct Picture {
    std::shared_ptr<Bitmap> bitmap;
    std::int32_t widthHimetric = 0;
    std::int32_t heightHimetric = 0;
};
using PicturePtr = std::shared_ptr<const Picture>;

// HIMETRIC size of a pixel length at 96 pixels per inch, rounded so that the conversion back gives the
// same pixels: floor(pixels * 2540 / 96 + 0.5).
std::int32_t PixelsToHimetric(std::int32_t pixels);

PicturePtr PictureFromBitmap(Bitmap bitmap);
// Decodes PNG data; nullptr when it is not a picture.
PicturePtr LoadPicture(std::span<const std::uint8_t> data);
// Decodes PNG data that the build wrote for the program, a little faster (its chunks' checksums are
// still checked); nullptr when it is not a picture.
PicturePtr LoadBuiltInPicture(std::span<const std::uint8_t> data);
// A picture resource of type "PNG" built into the executable; nullptr when missing.
PicturePtr LoadResPicture(std::string_view name);
// A picture resource for a window icon: its pixels keep the file's alpha in their top byte (255 where
// the file has none), which pictures otherwise flatten over black. nullopt when missing.
std::optional<Bitmap> LoadResIcon(std::string_view name);

} // namespace platform
