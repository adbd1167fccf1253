// The button definition file: one rectangle per line, four comma-separated numbers in face coordinates.

#include "ui/buttons/MultiBoton2.h"

#include <array>
#include <fstream>

#include "support/Errores.h"
#include "support/Numeros.h"

namespace {

// Lines end at a carriage return, optionally followed by a line feed; a line feed on its own stays in the
// line (the numeric reading skips it).
bool LeerLinea(std::istream& entrada, std::string& linea) {
    if (!std::getline(entrada, linea, '\r')) return false;
    if (!entrada.eof() && entrada.peek() == '\n') entrada.get();
    return true;
}

std::string_view QuitarEspacios(std::string_view s) {
    const auto inicio = s.find_first_not_of(' ');
    if (inicio == std::string_view::npos) return {};
    const auto fin = s.find_last_not_of(' ');
    return s.substr(inicio, fin - inicio + 1);
}

} // namespace

void MultiBoton2::LeerBotonesFichero(const std::string& FicheroDatos, bool PSensible, bool PDobleEstado) {
    // A definition file is a few short lines: a small buffer of the call's own instead of the stream's 8 KiB.
    char bufer[512];
    std::ifstream entrada;
    entrada.rdbuf()->pubsetbuf(bufer, sizeof bufer);
    entrada.open(FicheroDatos, std::ios::binary);
    if (!entrada.is_open()) throw support::ErrorFichero();

    std::string linea;
    while (LeerLinea(entrada, linea)) {
        std::string_view resto = QuitarEspacios(linea);
        if (resto.empty() || resto == "'") continue;

        std::array<std::int16_t, 4> campos{};
        for (auto& campo : campos) {
            const auto coma = resto.find(',');
            // With no comma the field is the whole rest, and the rest stays for the next field to read again.
            const std::size_t p = coma == std::string_view::npos ? resto.size() : coma + 1;
            campo = support::AInt16(support::LeerNumero(resto.substr(0, p)));
            if (p < resto.size()) resto = resto.substr(p);
        }
        AñadirBoton(campos[0], campos[1], campos[2], campos[3], PSensible, PDobleEstado, {}, {});
    }
    // A folder opens like a file, but its first read fails: that too is reported here.
    if (entrada.bad()) throw support::ErrorFichero();
}
