// Fuzz target of the scenario reader: any bytes as a scenario file. A file is either read whole, and then
// everything it holds lies inside the ranges the runner relies on, or refused with ErrorEscenario naming a
// line of the file in a message that is one line of valid UTF-8 with nothing to escape. Any other exception,
// sanitizer report, crash or hang is a finding.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/escenario/LectorEscenario.h"

namespace {

void Exigir(bool condicion) {
    if (!condicion) std::abort();
}

void Comprobar(const escenario::Escenario& esc) {
    for (const auto& fila : esc.contenido)
        for (std::int16_t c : fila) Exigir(c >= 0 && c <= 3);
    if (esc.pista) {
        Exigir(esc.pista->first >= 1 && esc.pista->first <= escenario::Columnas);
        Exigir(esc.pista->second >= 1 && esc.pista->second <= escenario::Filas);
    }
    for (float r : esc.azar) Exigir(r >= 0.0f && r < 1.0f && !std::signbit(r));
    int anterior = 0;
    for (const escenario::Evento& e : esc.eventos) {
        Exigir(e.linea > anterior && e.linea <= esc.ultimaLinea && !e.eco.empty());
        anterior = e.linea;
        Exigir(std::isfinite(e.x) && std::isfinite(e.y));
        if (e.tipo == escenario::TipoEvento::Clic)
            Exigir(e.col >= 1 && e.col <= escenario::Columnas && e.fila >= 1 && e.fila <= escenario::Filas);
    }
    const int arranque = esc.LineaDeArranque();
    Exigir(arranque >= 0 && arranque <= esc.ultimaLinea);
}

// Already visible: only its backslashes would be written anew, doubled.
bool Visible(std::string_view texto) {
    std::string doble;
    for (char c : texto) {
        doble += c;
        if (c == '\\') doble += c;
    }
    return escenario::TextoVisible(texto) == doble;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tam);
    try {
        Comprobar(escenario::LeerEscenario(texto));
    } catch (const escenario::ErrorEscenario& e) {
        Exigir(e.Linea() >= 1 && Visible(e.what()));
    }
    // The single readings on the whole input as one word: the runner reaches them only with words, but they
    // take any text.
    if (auto v = escenario::LeerDecimal(texto)) Exigir(std::isfinite(*v));
    (void)escenario::LeerEntero(texto);
    return 0;
}
