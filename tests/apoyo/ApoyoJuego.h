// The game's collaborators as the tests and benchmarks replace them: a board written as text with a hint
// plot given, and the result window closed as soon as it has been shown.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/Colaboradores.h"
#include "platform/forms/Form.h"
#include "tests/apoyo/Apoyo.h"

namespace apoyo {

class RepartoFijo : public Repartidor {
public:
    // pista none: the game's own rule picks the hint.
    explicit RepartoFijo(std::vector<std::string> filas = {}, std::optional<Parcela> pista = {})
        : filas_(std::move(filas)), pista_(pista) {}
    void Repartir(Tablero& t) override { PonerTablero(t, filas_); }
    std::optional<Parcela> ElegirPista(Tablero& t) override { return pista_ ? pista_ : Repartidor::ElegirPista(t); }

private:
    std::vector<std::string> filas_;
    std::optional<Parcela> pista_;
};

class ResultadoCerrado : public MostradorResultado {
public:
    void Mostrar(platform::Form& resultado, platform::Form& /*principal*/) override {
        resultado.Show();
        resultado.Unload();
    }
};

} // namespace apoyo
