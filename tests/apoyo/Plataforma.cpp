/*
 * Turns windows into bitmaps and compares bitmaps to the last pixel. CuadroCompleto and Recorte
 * supply pictures, a whole frame or a block of one. MismaImagen compares two: equal ones return at
 * once and write no file; for others it takes a base name from NombreDelCaso, has EscribirPpm
 * write both and then describes the difference.
 */
#include "tests/apoyo/Plataforma.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/forms/Frame.h"

namespace apoyo {

platform::Bitmap CuadroCompleto(const platform::Form& form) {
    const platform::Frame frame = form.PresentedFrame();
    const platform::Size size = frame.size();
    platform::Bitmap out(size.width, size.height);
    if (size.width > 0 && size.height > 0) {
        // The last argument is the length of a row in bytes: the rows of out lie one after another
        // without padding.
        platform::ComposeFrame(frame,
                               {0, 0, size.width, size.height},
                               reinterpret_cast<std::uint8_t*>(out.Pixels().data()),
                               static_cast<std::ptrdiff_t>(size.width) *
                                   static_cast<std::ptrdiff_t>(sizeof(platform::Xrgb)));
    }
    return out;
}

bool EscribirPpm(const platform::Bitmap& bitmap, const std::string& ruta) {
    struct Cierre {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The deleter closes the file on each return below; it is not called for a null pointer, so a
    // failed fopen is harmless here.
    std::unique_ptr<std::FILE, Cierre> fichero(std::fopen(ruta.c_str(), "wb"));
    if (!fichero) return false;
    if (std::fprintf(fichero.get(), "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height()) < 0) return false;
    std::vector<unsigned char> linea(static_cast<std::size_t>(bitmap.Width()) * 3);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        auto fila = bitmap.Row(y);
        for (std::size_t x = 0; x < fila.size(); ++x) {
            // P6 wants red, green, blue, one byte each, and the casts keep the low 8 bits:
            // 0x12A0FF is written as 12, A0, FF.
            linea[x * 3] = static_cast<unsigned char>(fila[x] >> 16);
            linea[x * 3 + 1] = static_cast<unsigned char>(fila[x] >> 8);
            linea[x * 3 + 2] = static_cast<unsigned char>(fila[x]);
        }
        if (std::fwrite(linea.data(), 1, linea.size(), fichero.get()) != linea.size()) return false;
    }
    // Flushing brings out a late write error, such as a full disk, while it can still be returned;
    // the deleter drops the result of fclose.
    return std::fflush(fichero.get()) == 0;
}

std::string NombreDelCaso(std::string_view etiqueta) {
    // Null when no test is running, for example in a benchmark.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nombre = info ? std::string(info->test_suite_name()) + "." + info->name() : "fuera-de-prueba";
    if (!etiqueta.empty()) {
        nombre += '.';
        nombre += etiqueta;
    }
    // Parameterised tests have slashes in their names, which would read as folders: A/B.C/0
    // becomes A_B.C_0. The cast is needed because isalnum is undefined for negative char values.
    std::replace_if(
        nombre.begin(),
        nombre.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; },
        '_');
    return nombre;
}

namespace {

std::string Hex(platform::Xrgb valor) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "0x%06X", static_cast<unsigned>(valor));
    return texto;
}

} // namespace

::testing::AssertionResult MismaImagen(const platform::Bitmap& real, const platform::Bitmap& esperada,
                                       std::string_view etiqueta) {
    if (real == esperada) return ::testing::AssertionSuccess();
    const std::string base = NombreDelCaso(etiqueta);
    // When the first picture cannot be written, the second is not tried.
    const bool escritas = EscribirPpm(real, base + ".real.ppm") && EscribirPpm(esperada, base + ".esperada.ppm");
    const std::string donde =
        escritas ? " (pictures: " + base + ".real.ppm, .esperada.ppm)" : " (the pictures could not be written)";
    auto fallo = ::testing::AssertionFailure();
    // Sizes are settled first, since the loop below reads both bitmaps at the same coordinates.
    if (real.Width() != esperada.Width() || real.Height() != esperada.Height()) {
        return fallo << "size " << real.Width() << "x" << real.Height() << ", expected " << esperada.Width() << "x"
                     << esperada.Height() << donde;
    }
    int distintos = 0;
    std::int32_t px = -1, py = -1;
    for (std::int32_t y = 0; y < real.Height(); ++y) {
        for (std::int32_t x = 0; x < real.Width(); ++x) {
            // The counter moves only on a differing pixel, and its old value 0 marks the first in
            // row order: differences at (5, 0) and (2, 1) count 2 and report (5, 0).
            if (real.Pixel(x, y) != esperada.Pixel(x, y) && distintos++ == 0) {
                px = x;
                py = y;
            }
        }
    }
    return fallo << distintos << " pixels differ, the first at (" << px << ", " << py
                 << "): " << Hex(real.Pixel(px, py)) << " instead of " << Hex(esperada.Pixel(px, py)) << donde;
}

platform::Bitmap Recorte(const platform::Bitmap& origen, std::int32_t x, std::int32_t y, std::int32_t ancho,
                         std::int32_t alto) {
    // With positive sizes, two opposite corners inside mean the whole block is inside. In a bitmap
    // 794 wide, x = 790 with ancho = 30 ends at column 819 and throws.
    if (!origen.Contains(x, y) || !origen.Contains(x + ancho - 1, y + alto - 1))
        throw std::out_of_range("block outside the bitmap");
    platform::Bitmap bloque(ancho, alto);
    for (std::int32_t j = 0; j < alto; ++j)
        for (std::int32_t i = 0; i < ancho; ++i) bloque.SetPixel(i, j, origen.Pixel(x + i, y + j));
    return bloque;
}

} // namespace apoyo
