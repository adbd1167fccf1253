// The game's collaborators as the scenario runner, the tests and the benchmarks replace them: a board
// given plot by plot with its hint, and the result window closed as soon as it has been shown. The game
// itself never links them.
#pragma once

#include <optional>
#include <vector>

#include "game/Colaboradores.h"
#include "game/Tablero.h"

namespace escenario {

// What each plot hides, row by row from row 1 and column by column from column 1; rows left out hide
// nothing.
using Contenido = std::vector<std::vector<Objeto>>;

class RepartoFijo : public Repartidor {
public:
    // pista none: the game's own rule picks the hint.
    explicit RepartoFijo(Contenido contenido = {}, std::optional<Parcela> pista = {});
    // Throws support::ErrorFueraDeRango for a row or column beyond the board, std::out_of_range for a row
    // shorter than the board.
    void Repartir(Tablero& t) override;
    std::optional<Parcela> ElegirPista(Tablero& t) override;

private:
    Contenido contenido_;
    std::optional<Parcela> pista_;
};

class ResultadoCerrado : public MostradorResultado {
public:
    void Mostrar(platform::Form& resultado, platform::Form& principal) override;
};

} // namespace escenario
