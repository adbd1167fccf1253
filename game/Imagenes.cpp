// The game's pictures from the executable's resources, or stand-ins of their sizes where the artwork is missing.
#include "game/Imagenes.h"

#include <cstdint>

#include "platform/drawing/Bitmap.h"

namespace {

platform::Bitmap Fichas() {
    // Each of the 20 tiles gets a colour of its own and a darker corner block, so that tiles can be told
    // apart on screen and in tests.
    platform::Bitmap b(500, 100);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 10; ++c) {
            const auto tono = static_cast<std::uint32_t>(40 + 20 * c);
            const platform::Xrgb color =
                r == 0 ? (0xE0u << 16) | (tono << 8) | 0x80u : (0x20u << 16) | (tono << 8) | 0x30u;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 50; ++x) b.SetPixel(50 * c + x, 50 * r + y, (x < 8 && y < 8) ? color / 2 : color);
        }
    }
    return b;
}

platform::Bitmap Liso(std::int32_t ancho, std::int32_t alto, platform::Xrgb color, platform::Xrgb cara2) {
    platform::Bitmap b(ancho, alto, color);
    if (cara2 != color) {
        for (int y = 0; y < alto; ++y)
            for (int x = ancho / 2; x < ancho; ++x) b.SetPixel(x, y, cara2);
    }
    return b;
}

} // namespace

platform::PicturePtr ImagenDelJuego(std::string_view nombre) {
    if (auto p = platform::LoadResPicture(nombre)) return p;
    if (nombre == "FICHAS") return platform::PictureFromBitmap(Fichas());
    if (nombre == "FONDO") return platform::PictureFromBitmap(Liso(798, 600, 0xC8F0B4, 0xC8F0B4));
    if (nombre == "SALIR") return platform::PictureFromBitmap(Liso(228, 84, 0x6B8E23, 0x9ACD32));
    return nullptr;
}
