// The game's collaborators as the tests and benchmarks replace them: the scenario runner's, with the board
// written as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/apoyo/Apoyo.h"
#include "tools/escenario/Sustitutos.h"

namespace apoyo {

class RepartoFijo : public escenario::RepartoFijo {
public:
    explicit RepartoFijo(const std::vector<std::string>& filas = {}, std::optional<Parcela> pista = {})
        : escenario::RepartoFijo(ContenidoDe(filas), pista) {}
};

using escenario::ResultadoCerrado;

} // namespace apoyo
