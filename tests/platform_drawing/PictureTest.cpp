// Pictures: HIMETRIC sizes that convert back to the same pixels, and PNG decoding to opaque XRGB.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/drawing/Picture.h"

using namespace platform;

namespace {

// A PNG made with SDL2_image from RGBA pixels.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint32_t>& argb) {
    // Each value is 0xAARRGGBB, row by row from the top, and argb must hold width * height of
    // them. The pitch is in bytes and may include padding, hence the division by 4 to step in
    // pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            static_cast<std::uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] =
                argb[std::size_t(y * width + x)];
    // A memory stream cannot grow, so the buffer starts at 64 KiB, which the encoded picture has
    // to fit.
    std::vector<std::uint8_t> bytes(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open after saving, because its position is then the length of the PNG
    // and is read to trim the buffer before closing.
    IMG_SavePNG_RW(surface, out, 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return bytes;
}

} // namespace

TEST(Pictures, HimetricRoundsToTheNearestHundredthOfAMillimetre) {
    struct HimetricCase {
        std::int32_t pixels, himetric;
    };
    // At 96 pixels to the inch, and 2540 hundredths of a millimetre to the inch, 50 pixels are
    // 1322.9 and round to 1323. Negative sizes mirror positive ones, and results beyond 32 bits
    // stop at the limits instead of wrapping.
    for (const HimetricCase c : {HimetricCase{0, 0},
                                 {1, 26},
                                 {50, 1323},
                                 {96, 2540},
                                 {100, 2646},
                                 {500, 13229},
                                 {798, 21114},
                                 {800, 21167},
                                 {-1, -26},
                                 {-96, -2540},
                                 {INT32_MAX, INT32_MAX},
                                 {INT32_MIN, INT32_MIN}}) {
        EXPECT_EQ(PixelsToHimetric(c.pixels), c.himetric) << c.pixels;
    }
    // The conversion back (himetric * 96 / 2540, rounded) gives the pixels again.
    for (std::int32_t p = 0; p < 2000; ++p) ASSERT_EQ(std::lround(PixelsToHimetric(p) * 96.0 / 2540.0), p);
}

TEST(Pictures, PngDecodesToOpaqueXrgb) {
    // Each channel is scaled by 128 / 255: FF becomes 80, 80 becomes 40 and 40 becomes 20, giving
    // 0x00804020. It is the fourth value of a picture three wide, so it lands at (0, 1).
    const Xrgb translucent = 0x80FF8040; // half alpha: shows as over black
    const auto png = Png(3, 2, {0xFF112233, 0xFFFFFFFF, 0x00ABCDEF, translucent, 0xFF000000, 0xFF0000FF});
    const PicturePtr picture = LoadPicture(png);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->bitmap, nullptr);
    EXPECT_EQ(picture->bitmap->Width(), 3);
    EXPECT_EQ(picture->bitmap->Height(), 2);
    EXPECT_EQ(picture->widthHimetric, PixelsToHimetric(3));
    EXPECT_EQ(picture->heightHimetric, PixelsToHimetric(2));
    EXPECT_EQ(picture->bitmap->Pixel(0, 0), 0x00112233u);
    EXPECT_EQ(picture->bitmap->Pixel(1, 0), 0x00FFFFFFu);
    // With zero alpha the stored colour ABCDEF vanishes and black remains.
    EXPECT_EQ(picture->bitmap->Pixel(2, 0), 0x00000000u);
    EXPECT_EQ(picture->bitmap->Pixel(0, 1), 0x00804020u);
    EXPECT_EQ(picture->bitmap->Pixel(2, 1), 0x000000FFu);
}

TEST(Pictures, WhatIsNoPictureGivesNull) {
    // Starts with the first four bytes of the PNG signature but breaks off from it at the fifth,
    // so a decoder cannot go by the opening letters alone.
    const std::vector<std::uint8_t> junk{0x89, 'P', 'N', 'G', 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(LoadPicture(junk), nullptr);
    EXPECT_EQ(LoadPicture({}), nullptr);
    EXPECT_EQ(LoadResPicture("NO-EXISTE"), nullptr);
    EXPECT_EQ(LoadResPicture("FX01"), nullptr); // a resource, but of type WAVE
}

TEST(Pictures, FromBitmapKeepsThePixels) {
    Bitmap b(4, 3, 0x00010203);
    b.SetPixel(3, 2, 0x00FFEEDD);
    const PicturePtr picture = PictureFromBitmap(b);
    EXPECT_TRUE(*picture->bitmap == b);
    // 4 pixels are 105.83 and round up to 106; 3 are 79.375 and round down to 79.
    EXPECT_EQ(picture->widthHimetric, 106);
    EXPECT_EQ(picture->heightHimetric, 79);
}
