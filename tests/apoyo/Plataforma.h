#pragma once
// Fixtures of the platform's and the game's pixel tests: a window's whole frame read back as the hosts
// compose it, and the one comparison of pictures, which writes both beside a failing test's output for
// the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Form.h"

namespace apoyo {

// The whole frame that the form hands its host, composed into one bitmap.
platform::Bitmap CuadroCompleto(const platform::Form& form);

// Writes a binary PPM (P6); false when it could not be written.
bool EscribirPpm(const platform::Bitmap& bitmap, const std::string& ruta);

// Suite.Test of the running test, then .etiqueta when one is given, usable as a file name.
std::string NombreDelCaso(std::string_view etiqueta = {});

// Success when both are the same pixels. Otherwise the failure names the sizes, or how many pixels differ
// and the first of them, and both pictures are written into the working folder as
// NombreDelCaso(etiqueta).real.ppm and NombreDelCaso(etiqueta).esperada.ppm.
::testing::AssertionResult MismaImagen(const platform::Bitmap& real, const platform::Bitmap& esperada,
                                       std::string_view etiqueta = {});

// The block of ancho by alto pixels at (x, y), which must lie inside the bitmap.
platform::Bitmap Recorte(const platform::Bitmap& origen, std::int32_t x, std::int32_t y, std::int32_t ancho,
                         std::int32_t alto);

} // namespace apoyo
