/*
 * Stands in for the game's dealing with a ready-made table, takes the hint from the caller or
 * leaves it to the base class, and closes the result window straight after showing it.
 */
#include "tools/escenario/Sustitutos.h"

#include <utility>

#include "platform/forms/Form.h"

namespace escenario {

RepartoFijo::RepartoFijo(Contenido contenido, std::optional<Parcela> pista)
    : contenido_(std::move(contenido)), pista_(pista) {}

void RepartoFijo::Repartir(Tablero& t) {
    for (std::size_t f = 0; f < contenido_.size(); ++f) {
        const auto fila = static_cast<int16_t>(f + 1);
        // Index 0 of a row is column 1.
        for (int16_t col = 1; col <= t.Columnas; ++col)
            t.Contenido(col, fila) = contenido_[f].at(static_cast<std::size_t>(col - 1));
    }
}

std::optional<Parcela> RepartoFijo::ElegirPista(Tablero& t) { return pista_ ? pista_ : Repartidor::ElegirPista(t); }

void ResultadoCerrado::Mostrar(platform::Form& resultado, platform::Form& /*principal*/) {
    resultado.Show();
    resultado.Unload();
}

} // namespace escenario
