#pragma once
// The pictures built into the program, decoded together when the game starts: a broken one stops it
// there, with one line, rather than leaving a window without its artwork.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/drawing/Picture.h"

namespace support {

struct Imagenes {
    platform::PicturePtr Fondo;      // the main window's background
    platform::PicturePtr Salir;      // the exit button's two faces
    platform::PicturePtr Fichas;     // the tiles
    platform::PicturePtr FondoScore; // the result window's background
    platform::PicturePtr Cerrar;     // the close button's two faces
};

// The PNG data of a picture by its resource name; nullopt when there is none.
using OrigenImagenes = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view nombre)>;

// Decodes every picture; throws ErrorFichero naming the first that is missing or does not decode.
Imagenes CargarImagenes(const OrigenImagenes& origen);
// The executable's own pictures, decoded at the first call and kept for the program's life.
const Imagenes& ImagenesIncorporadas();

} // namespace support
