// The shared test fixtures.
#include "tests/apoyo/Apoyo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace apoyo {

float AzarFijo::Siguiente() {
    // The index stops at the last number while the count goes on: {0.1, 0.7} gives 0.1, 0.7, 0.7,
    // and Usados() is then 3. The list must hold at least one number, because size() - 1 wraps
    // round on an empty one.
    const std::size_t i = std::min(usados_, numeros_.size() - 1);
    ++usados_;
    return numeros_[i];
}

std::vector<std::vector<Objeto>> ContenidoDe(const std::vector<std::string>& filas) {
    std::vector<std::vector<Objeto>> contenido;
    for (const std::string& fila : filas) {
        contenido.emplace_back();
        for (const char ch : fila) {
            // Any other character, a lower-case letter included, hides nothing.
            contenido.back().push_back(ch == 'F'   ? Objeto::Incendio
                                       : ch == 'D' ? Objeto::Dinamita
                                       : ch == 'O' ? Objeto::Buho
                                                   : Objeto::Nada);
        }
    }
    return contenido;
}

void PonerTablero(Tablero& t, const std::vector<std::string>& filas) {
    const auto contenido = ContenidoDe(filas);
    // Rows beyond those given are not written, so their plots keep what t held. A row shorter than
    // Columnas throws from at(); characters past Columnas are ignored.
    for (int16_t f = 1; f <= static_cast<int16_t>(contenido.size()); ++f)
        for (int16_t c = 1; c <= t.Columnas; ++c) t.Contenido(c, f) = contenido[f - 1].at(c - 1);
}

void CarpetaDeFuentesPrivada() {
    // Removed when the program ends, by the process that made it only: a forked child that calls exit
    // must not take the folder from under its parent.
    struct Carpeta {
        std::string ruta;
        pid_t duena = getpid();
        Carpeta() {
            // mkdtemp replaces the X's in place, so ruta ends up holding the real name.
            ruta = (std::filesystem::temp_directory_path() / "ascuera-pruebas-XXXXXX").string();
            if (!mkdtemp(ruta.data())) throw std::runtime_error("no temporary folder: " + ruta);
        }
        ~Carpeta() {
            std::error_code ignorado;
            // The error_code overload reports a failure without throwing; an exception leaving the
            // destructor would end the program.
            if (getpid() == duena) std::filesystem::remove_all(ruta, ignorado);
        }
    };
    static const Carpeta carpeta;
    setenv("XDG_DATA_HOME", carpeta.ruta.c_str(), 1);
}

bool Registro::Contiene(std::string_view linea) const {
    return std::find(lineas.begin(), lineas.end(), linea) != lineas.end();
}

} // namespace apoyo
