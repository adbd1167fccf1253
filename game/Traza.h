// Hooks through which a tool (the scenario runner, tests) watches and steers one game of Minas.
// The game itself runs with none of them: no observer, the clock-seeded random source, its own dealing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

class Tablero;

// Told of every effect in the order the game performs it.
class ObservadorTraza {
public:
    virtual ~ObservadorTraza() = default;
    virtual void Ficha(int16_t col, int16_t fila, int16_t fichaCol, int16_t fichaFila) = 0;
    virtual void Rejilla() = 0;
    virtual void Sonido(int16_t n, bool espera) = 0;
    virtual void Reloj(std::string_view texto) = 0;
    virtual void Ganada() = 0;
    virtual void Perdida() = 0;
    virtual void Resultado(std::string_view texto) = 0;
    virtual void Cerrado() = 0;
};

// The one source of the game's random draws: uniform numbers in [0, 1), single precision.
class FuenteAzar {
public:
    virtual ~FuenteAzar() = default;
    virtual float Siguiente() = 0;
};

struct OpcionesMinas {
    FuenteAzar* azar = nullptr;           // null: the game's own clock-seeded source
    ObservadorTraza* traza = nullptr;
    std::function<void(Tablero&)> reparto; // replaces the three ColocarObjetos calls when set
    std::optional<std::pair<int16_t, int16_t>> pista; // hint plot used as given instead of ElegirPista
    bool cerrarResultado = false;          // result window closed as soon as shown
};
