// Writes a PNG again so that it decodes cheaply: 8-bit RGB (RGBA only where some pixel is not opaque),
// no interlacing, every row with the filter "none", which leaves the decoder nothing to undo, and the
// strongest compression, which costs only the build.
//   ascuera-png ENTRADA.png SALIDA.png
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Kept apart: libpng reports errors by a long jump, past which no local of the caller may live.
bool WriteRows(FILE* out, const png_byte* pixels, png_uint_32 width, png_uint_32 height, bool opaque) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    png_init_io(png, out);
    png_set_IHDR(png,
                 info,
                 width,
                 height,
                 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, pixels + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Write(const char* path, const png_byte* pixels, png_uint_32 width, png_uint_32 height, bool opaque) {
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return false;
    }
    const bool written = WriteRows(out, pixels, width, height, opaque);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "ascuera-png: %s: no se pudo escribir\n", path);
        std::remove(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: ascuera-png ENTRADA.png SALIDA.png\n");
        return 2;
    }
    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&in, argv[1])) {
        std::fprintf(stderr, "ascuera-png: %s: %s\n", argv[1], in.message);
        return 1;
    }
    in.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(in));
    if (!png_image_finish_read(&in, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "ascuera-png: %s: %s\n", argv[1], in.message);
        return 1;
    }
    const png_uint_32 width = in.width, height = in.height;
    const bool opaque = [&] {
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) return false;
        return true;
    }();
    const int channels = opaque ? 3 : 4;
    std::vector<png_byte> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * channels);
    for (std::size_t i = 0; i < rgba.size(); i += 4) pixels.insert(pixels.end(), &rgba[i], &rgba[i] + channels);

    return Write(argv[2], pixels.data(), width, height, opaque) ? 0 : 1;
}
