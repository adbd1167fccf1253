#pragma once
// What the scenario runner puts between the game and the transcript: the scripted queue of random
// numbers, and the observer that writes one transcript line per effect of the game (the tests read the
// same lines).

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Colaboradores.h"

class Reglas;

namespace escenario {

// Thrown by a draw from the empty queue; the runner ends with the line it names.
struct AzarAgotado {
    int linea;
};

class ColaAzar : public FuenteAzar {
public:
    explicit ColaAzar(const std::vector<float>& numeros) : numeros_(numeros.begin(), numeros.end()) {}
    // The line an exhausted queue blames: the event being played, or the start-up's line before play.
    void LineaActual(int linea) { linea_ = linea; }
    float Siguiente() override;

private:
    std::deque<float> numeros_;
    int linea_ = 0;
};

class Transcriptor : public ObservadorTraza {
public:
    // Each line goes to linea without its end of line.
    explicit Transcriptor(std::function<void(std::string_view)> linea) : linea_(std::move(linea)) {}

    void Eco(std::string_view linea);
    void Estado(const Reglas& juego);

    void Ficha(int16_t col, int16_t fila, int16_t fichaCol, int16_t fichaFila) override;
    void Rejilla() override;
    void Sonido(int16_t n, bool espera) override;
    void Reloj(std::string_view texto) override;
    void Ganada() override;
    void Perdida() override;
    void Resultado(std::string_view texto) override;
    void Cerrado() override;

private:
    void Linea(std::string_view texto) { linea_(texto); }

    std::function<void(std::string_view)> linea_;
};

} // namespace escenario
