// The game's own dealing, hint and result window.
#include "game/Colaboradores.h"

#include "platform/forms/Form.h"

void Repartidor::Repartir(Tablero& t) {
    t.ColocarObjetos(Objeto::Incendio, t.NumIncendios);
    t.ColocarObjetos(Objeto::Dinamita, t.NumDinamitas);
    t.ColocarObjetos(Objeto::Buho, t.NumBuhos);
}

std::optional<Parcela> Repartidor::ElegirPista(Tablero& t) {
    // The model answers with a linear index, which ParcelaDe turns into a column and row; an empty
    // answer passes through as no plot, and the game starts without a hint.
    if (const auto indice = t.ElegirPista(true)) return t.ParcelaDe(*indice);
    return std::nullopt;
}

void MostradorResultado::Mostrar(platform::Form& resultado, platform::Form& principal) {
    resultado.ShowModal(principal);
}
