/*
 * Cuts single tiles out of the sprite sheet and single plots out of a board surface, both as
 * squares of the same side, so that the two can be compared pixel by pixel. The check by tile
 * number only fetches the tile's picture and hands over to the check by picture, which leaves the
 * comparison to MismaImagen.
 */
#include "tests/apoyo/Fichas.h"

#include <string>

#include "support/Imagenes.h"
#include "tests/apoyo/Plataforma.h"

namespace apoyo {

const platform::Bitmap& HojaDeFichas() { return *support::ImagenesIncorporadas().Fichas->bitmap; }

platform::Bitmap ImagenDeFicha(Ficha f) {
    constexpr int lado = Tablero::LadoFicha;
    // Sheet columns and rows count from 0: column 2, row 1 starts at pixel (2 * lado, lado).
    return Recorte(HojaDeFichas(), f.col * lado, f.fila * lado, lado, lado);
}

platform::Bitmap VistaDeParcela(const platform::Bitmap& superficie, Parcela q) {
    return Recorte(
        superficie, Tablero::IzquierdaDe(q.col), Tablero::ArribaDe(q.fila), Tablero::LadoFicha, Tablero::LadoFicha);
}

::testing::AssertionResult MuestraFicha(const platform::Bitmap& superficie, Parcela q, Ficha f) {
    return MuestraFicha(superficie, q, ImagenDeFicha(f));
}

::testing::AssertionResult MuestraFicha(const platform::Bitmap& superficie, Parcela q,
                                        const platform::Bitmap& esperada) {
    // The plot goes into the file names, so failures on two plots of one test do not overwrite
    // each other's pictures.
    const std::string parcela = "parcela-" + std::to_string(q.col) + "-" + std::to_string(q.fila);
    auto r = MismaImagen(VistaDeParcela(superficie, q), esperada, parcela);
    if (!r) r << " on plot " << q.col << "," << q.fila;
    return r;
}

void PonerFicha(platform::Bitmap& superficie, Parcela q, Ficha f) {
    const platform::Bitmap ficha = ImagenDeFicha(f);
    for (int y = 0; y < ficha.Height(); ++y)
        for (int x = 0; x < ficha.Width(); ++x)
            superficie.SetPixel(Tablero::IzquierdaDe(q.col) + x, Tablero::ArribaDe(q.fila) + y, ficha.Pixel(x, y));
}

} // namespace apoyo
