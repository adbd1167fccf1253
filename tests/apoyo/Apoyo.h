// Fixtures that the game's tests and benchmarks share: a fixed random source, a board written as text,
// a private font folder and the game's effects recorded as transcript lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/Azar.h"
#include "game/Tablero.h"
#include "tools/escenario/Transcripcion.h"

namespace apoyo {

// The numbers in order; once they run out the last one repeats.
class AzarFijo : public FuenteAzar {
public:
    explicit AzarFijo(std::vector<float> numeros = {0.5f}) : numeros_(std::move(numeros)) {}
    float Siguiente() override;
    std::size_t Usados() const { return usados_; }

private:
    std::vector<float> numeros_;
    std::size_t usados_ = 0;
};

// Rows from row 1, each of Columnas characters: '.' nothing, 'F' fire, 'D' dynamite, 'O' owl. Rows left
// out hide nothing.
void PonerTablero(Tablero& t, const std::vector<std::string>& filas);
// The same rows as what each plot hides, row by row.
std::vector<std::vector<Objeto>> ContenidoDe(const std::vector<std::string>& filas);

// Points the per-user font folder at one private temporary folder for the whole program.
void CarpetaDeFuentesPrivada();

// Every effect of the game as the scenario runner's transcript line, kept in order.
class Registro : public escenario::Transcriptor {
public:
    Registro() : Transcriptor([this](std::string_view l) { lineas.emplace_back(l); }) {}
    bool Contiene(std::string_view linea) const;

    std::vector<std::string> lineas;
};

} // namespace apoyo
