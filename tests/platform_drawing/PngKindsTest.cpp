// The PNG kinds a picture may come in, each written here with libpng and read back to the same opaque
// XRGB pixels: the 8-bit RGB rows that have a path of their own, and everything that goes through libpng's
// conversions.

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/Picture.h"

using namespace platform;

namespace {

// Encodes a small pattern of pixels as a PNG in memory and checks that LoadPicture gives the
// pattern back. Write builds the file in the requested kind and, in the same pass, lists the
// pixels that kind should show; the test then loads the bytes and compares size and pixels with
// that list. Source feeds both the file and the list, so changing the pattern moves them together,
// while OverBlack settles what transparency leaves. At the end the first half of the same bytes
// must yield no picture.
constexpr int W = 5, H = 3;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Red depends on the column alone and green on the row alone, so no two pixels share a colour and
// a swapped or shifted pixel shows. Blue wraps at (4, 2), where -20 becomes 236. Column 1 is fully
// transparent, the rest of row 2 has alpha 128, and the remaining pixels are opaque.
Rgba Source(int x, int y) {
    const auto v = [](int n) { return static_cast<std::uint8_t>(n & 0xFF); };
    return {v(40 * x + 7), v(90 * y + 3), v(200 - 30 * x - 50 * y), v(x == 1 ? 0 : (y == 2 ? 128 : 255))};
}

// Adding 127 before dividing rounds to the nearest value: red 7 at alpha 128 gives (896 + 127) /
// 255 = 4. The top byte stays 0.
Xrgb OverBlack(Rgba p) {
    const auto s = [&](std::uint32_t c) { return (c * p.a + 127) / 255; };
    return (s(p.r) << 16) | (s(p.g) << 8) | s(p.b);
}

enum class Kind { Rgb8, Rgb8Interlaced, Rgb16, Rgba8, Gray8, PaletteWithTransparency, Rgb8WithKey };

struct KindCase {
    const char* name;
    Kind kind;
};

// libpng hands over the output piece by piece, so the pieces are appended to the vector registered
// as the I/O pointer.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The PNG of the source pixels in one kind, and the pixels that reading it must give.
std::vector<std::uint8_t> Write(Kind kind, std::vector<Xrgb>& expected) {
    std::vector<std::uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // An empty result stands for a failed write; the test stops on it before loading anything.
        return {};
    }
    png_set_write_fn(png, &bytes, Append, nullptr);
    // Here channels counts bytes per pixel, not samples, which is why 16-bit RGB has 6.
    int colorType = PNG_COLOR_TYPE_RGB, depth = 8, channels = 3;
    switch (kind) {
    case Kind::Rgb16:
        depth = 16;
        channels = 6;
        break;
    case Kind::Rgba8:
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        channels = 4;
        break;
    case Kind::Gray8:
        colorType = PNG_COLOR_TYPE_GRAY;
        channels = 1;
        break;
    case Kind::PaletteWithTransparency:
        colorType = PNG_COLOR_TYPE_PALETTE;
        channels = 1;
        break;
    default: break;
    }
    png_set_IHDR(png,
                 info,
                 W,
                 H,
                 depth,
                 colorType,
                 kind == Kind::Rgb8Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (kind == Kind::PaletteWithTransparency) {
        // One entry per pixel: entry alpha as the source's.
        for (int i = 0; i < W * H; ++i) {
            const Rgba p = Source(i % W, i / W);
            palette.push_back({p.r, p.g, p.b});
            alphas.push_back(p.a);
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_color_16 key{};
    if (kind == Kind::Rgb8WithKey) {
        // The key is (127, 93, 60), a colour only pixel (3, 1) has, so exactly one pixel turns
        // transparent.
        const Rgba k = Source(3, 1);
        key.red = k.r;
        key.green = k.g;
        key.blue = k.b;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // This writes the chunks that precede the image data, so palette and transparency must be set
    // by now.
    png_write_info(png, info);

    std::vector<std::vector<png_byte>> rows(H, std::vector<png_byte>(static_cast<std::size_t>(W * channels)));
    expected.clear();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Rgba p = Source(x, y);
            png_byte* o = &rows[y][static_cast<std::size_t>(x * channels)];
            Rgba shown{p.r, p.g, p.b, 255};
            switch (kind) {
            case Kind::Rgb16:
                for (int c = 0; c < 3; ++c) {
                    const std::uint8_t v = c == 0 ? p.r : c == 1 ? p.g : p.b;
                    o[2 * c] = v;        // the high byte is what 8 bits keep
                    o[2 * c + 1] = 0x5A; // the low byte is dropped
                }
                break;
            case Kind::Rgba8:
                o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
                shown = p;
                break;
            case Kind::Gray8:
                o[0] = p.g;
                // Green alone becomes the grey level, so a row has one shade: 3, 93 or 183.
                shown = {p.g, p.g, p.g, 255};
                break;
            case Kind::PaletteWithTransparency:
                // The index follows the order in which the palette was filled: pixel (2, 1) uses
                // entry 7.
                o[0] = static_cast<png_byte>(y * W + x);
                shown = p;
                break;
            case Kind::Rgb8WithKey: {
                const Rgba k = Source(3, 1);
                o[0] = p.r, o[1] = p.g, o[2] = p.b;
                if (p.r == k.r && p.g == k.g && p.b == k.b) shown.a = 0;
                break;
            }
            default: o[0] = p.r, o[1] = p.g, o[2] = p.b; break;
            }
            expected.push_back(OverBlack(shown));
        }
    }
    // png_write_image takes the whole image at once and makes the interlace passes itself, so
    // Adam7 needs no other row layout.
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

class PngKinds : public ::testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(PngKinds, ReadBackAsOpaqueXrgb) {
    std::vector<Xrgb> expected;
    const std::vector<std::uint8_t> png = Write(GetParam().kind, expected);
    ASSERT_FALSE(png.empty());
    const PicturePtr picture = LoadPicture(png);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->bitmap->Width(), W);
    ASSERT_EQ(picture->bitmap->Height(), H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(picture->bitmap->Pixel(x, y), expected[static_cast<std::size_t>(y * W + x)])
                << "(" << x << ", " << y << ")";

    // Cut before its image data is complete, it is no picture at all.
    const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_EQ(LoadPicture(cut), nullptr);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Pictures, PngKinds,
                         ::testing::Values(KindCase{"Rgb8", Kind::Rgb8},
                                           KindCase{"Rgb8Interlaced", Kind::Rgb8Interlaced},
                                           KindCase{"Rgb16", Kind::Rgb16}, KindCase{"Rgba8", Kind::Rgba8},
                                           KindCase{"Gray8", Kind::Gray8},
                                           KindCase{"PaletteWithTransparency", Kind::PaletteWithTransparency},
                                           KindCase{"Rgb8WithKey", Kind::Rgb8WithKey}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });
