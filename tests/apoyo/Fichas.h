// The board's tiles for pixel tests: the sprite sheet as the game loads it, each tile at the size the game
// gives it, and the one check that a plot of the board surface shows a tile.
#pragma once

#include <gtest/gtest.h>

#include "game/Fichas.h"
#include "game/Tablero.h"
#include "platform/drawing/Bitmap.h"

namespace apoyo {

const platform::Bitmap& HojaDeFichas();

// Tile f of the sheet, Tablero::LadoFicha pixels square.
platform::Bitmap ImagenDeFicha(Ficha f);

// What plot q of the board surface shows, Tablero::LadoFicha pixels square.
platform::Bitmap VistaDeParcela(const platform::Bitmap& superficie, Parcela q);

// Plot q of the surface shows tile f, or the picture esperada, to the last pixel; on a failure both
// pictures are written as apoyo::MismaImagen writes them.
::testing::AssertionResult MuestraFicha(const platform::Bitmap& superficie, Parcela q, Ficha f);
::testing::AssertionResult MuestraFicha(const platform::Bitmap& superficie, Parcela q,
                                        const platform::Bitmap& esperada);

// Tile f copied onto plot q of a picture of the board surface, as the game draws it.
void PonerFicha(platform::Bitmap& superficie, Parcela q, Ficha f);

} // namespace apoyo
