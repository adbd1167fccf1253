// What a game of Minas works with beyond its own window, each one replaceable: the random source, who
// deals the board and picks the hint, who shows the result window, and who watches the game's effects.
// The classes below are the game's own; a tool derives from them to change what it needs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/Azar.h"
#include "game/Tablero.h"

namespace platform {
class Form;
}

// Told of every effect in the order the game performs it. The game's own watcher hears nothing.
class ObservadorTraza {
public:
    virtual ~ObservadorTraza() = default;
    virtual void Ficha(int16_t /*col*/, int16_t /*fila*/, int16_t /*fichaCol*/, int16_t /*fichaFila*/) {}
    virtual void Rejilla() {}
    virtual void Sonido(int16_t /*n*/, bool /*espera*/) {}
    virtual void Reloj(std::string_view /*texto*/) {}
    virtual void Ganada() {}
    virtual void Perdida() {}
    virtual void Resultado(std::string_view /*texto*/) {}
    virtual void Cerrado() {}
};

// Hides the items of a new game on its empty arrays, and picks its hint plot.
class Repartidor {
public:
    virtual ~Repartidor() = default;
    // Fires, then dynamite, then owls, each on a random free plot.
    virtual void Repartir(Tablero& t);
    // A covered plot without fire, dynamite or burning neighbour; none where no plot qualifies.
    virtual std::optional<Parcela> ElegirPista(Tablero& t);
};

// Shows the loaded result window and returns once it is closed: modally, owned by the main window.
class MostradorResultado {
public:
    virtual ~MostradorResultado() = default;
    virtual void Mostrar(platform::Form& resultado, platform::Form& principal);
};

// Each one left null is the game's own.
struct ColaboradoresMinas {
    FuenteAzar* azar = nullptr;
    Repartidor* reparto = nullptr;
    MostradorResultado* resultado = nullptr;
    ObservadorTraza* traza = nullptr;
};
