// Pictures: bitmaps with their HIMETRIC size, decoded from PNG data with libpng straight into the bitmap.

#include "platform/drawing/Picture.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "platform/drawing/Resources.h"

namespace platform {

namespace {

struct PngInput {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->data.size() - in->offset) png_error(png, "truncated");
    std::memcpy(out, in->data.data() + in->offset, length);
    in->offset += length;
}

// Data that is not a picture is an answer (no picture), not something to print.
void Quiet(png_structp, png_const_charp) {}
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

class PngReader {
public:
    PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

enum class Decoded { Failed, Opaque, Translucent };

// The common case, 8-bit RGB without a transparent colour, read row by row and widened here, which costs
// less than libpng's own byte-order and filler steps.
void DecodeRgbRows(png_structp png, Bitmap& bitmap, std::vector<png_byte>& row) {
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        png_read_row(png, row.data(), nullptr);
        const png_byte* in = row.data();
        for (Xrgb& out : bitmap.Row(y)) {
            out = (Xrgb{in[0]} << 16) | (Xrgb{in[1]} << 8) | Xrgb{in[2]};
            in += 3;
        }
    }
}

// Every other picture comes out of libpng as 8-bit B, G, R and alpha (or filler) bytes, which on a
// little-endian machine are the bitmap's 32-bit pixels as they stand. Only trivially destructible state
// lives here, since an error of libpng leaves this function by a long jump.
Decoded DecodeInto(const PngReader& reader, PngInput& input, bool trusted, Bitmap& bitmap, std::vector<png_bytep>& rows,
                   std::vector<png_byte>& row) {
    png_structp png = reader.Png();
    png_infop info = reader.Info();
    if (setjmp(png_jmpbuf(png))) return Decoded::Failed;
    // The build wrote the program's own pictures; each chunk's CRC is still checked.
    if (trusted) png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(std::numeric_limits<std::int32_t>::max()) ||
        height > static_cast<png_uint_32>(std::numeric_limits<std::int32_t>::max()))
        return Decoded::Failed;

    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    if (colorType == PNG_COLOR_TYPE_RGB && depth == 8 && !transparency &&
        png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 3) return Decoded::Failed;
        bitmap.Resize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
        row.resize(static_cast<std::size_t>(width) * 3);
        DecodeRgbRows(png, bitmap, row);
        return Decoded::Opaque;
    }
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        if (alpha)
            png_set_swap_alpha(png);
        else
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) return Decoded::Failed;

    bitmap.Resize(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(bitmap.Row(static_cast<std::int32_t>(y)).data());
    png_read_image(png, rows.data());
    return alpha ? Decoded::Translucent : Decoded::Opaque;
}

// The decoded pixels; a translucent picture keeps its alpha in their top byte, an opaque one has 0 there.
std::optional<Bitmap> DecodeWithAlpha(std::span<const std::uint8_t> data, bool trusted, Decoded& decoded) {
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return std::nullopt;
    PngReader reader;
    if (!reader.Png() || !reader.Info()) return std::nullopt;
    PngInput input{data};
    Bitmap bitmap;
    std::vector<png_bytep> rows;
    std::vector<png_byte> row;
    decoded = Decoded::Failed;
    try {
        decoded = DecodeInto(reader, input, trusted, bitmap, rows, row);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (decoded == Decoded::Failed) return std::nullopt;
    return bitmap;
}

PicturePtr Decode(std::span<const std::uint8_t> data, bool trusted) {
    Decoded decoded = Decoded::Failed;
    std::optional<Bitmap> bitmap = DecodeWithAlpha(data, trusted, decoded);
    if (!bitmap) return nullptr;
    if (decoded == Decoded::Translucent) {
        for (Xrgb& p : bitmap->Pixels()) {
            // Pictures are opaque: a translucent pixel shows as it would over black.
            const std::uint32_t a = p >> 24;
            if (a == 255) {
                p &= 0x00FFFFFFu;
                continue;
            }
            const auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            p = (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
    }
    return PictureFromBitmap(std::move(*bitmap));
}

} // namespace

std::int32_t PixelsToHimetric(std::int32_t pixels) {
    // floor(pixels * 2540 / 96 + 1/2) in integers: floor((pixels * 2540 + 48) / 96).
    const std::int64_t top = std::int64_t{pixels} * 2540 + 48;
    std::int64_t q = top / 96;
    if (top % 96 != 0 && top < 0) --q;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        q, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

PicturePtr PictureFromBitmap(Bitmap bitmap) {
    auto picture = std::make_shared<Picture>();
    picture->widthHimetric = PixelsToHimetric(bitmap.Width());
    picture->heightHimetric = PixelsToHimetric(bitmap.Height());
    picture->bitmap = std::make_shared<Bitmap>(std::move(bitmap));
    return picture;
}

PicturePtr LoadPicture(std::span<const std::uint8_t> data) { return Decode(data, false); }

PicturePtr LoadBuiltInPicture(std::span<const std::uint8_t> data) { return Decode(data, true); }

std::optional<Bitmap> LoadResIcon(std::string_view name) {
    const auto data = FindResource(name, "PNG");
    if (!data) return std::nullopt;
    Decoded decoded = Decoded::Failed;
    std::optional<Bitmap> bitmap = DecodeWithAlpha(*data, true, decoded);
    if (bitmap && decoded == Decoded::Opaque) {
        for (Xrgb& p : bitmap->Pixels()) p |= 0xFF000000u;
    }
    return bitmap;
}

PicturePtr LoadResPicture(std::string_view name) {
    const auto data = FindResource(name, "PNG");
    if (!data) return nullptr;
    return Decode(*data, true);
}

} // namespace platform
