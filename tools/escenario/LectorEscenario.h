#pragma once
// Reading of a scenario file: the board, the hint, the queue of random numbers and the events, checked
// completely before any game starts. Knows nothing of the game, so it is tested on its own.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace escenario {

inline constexpr int Columnas = 12;
inline constexpr int Filas = 10;

enum class TipoEvento { Abajo, Arriba, Clic, Tic, Estado };

struct Evento {
    TipoEvento tipo = TipoEvento::Tic;
    int linea = 0;
    std::string eco; // the trimmed line as written
    std::int16_t boton = 0;
    float x = 0, y = 0;             // abajo, arriba
    std::int16_t col = 0, fila = 0; // clic
};

struct Escenario {
    // contenido[fila - 1][col - 1]: 0 nothing, 1 fire, 2 dynamite, 3 owl.
    std::array<std::array<std::int16_t, Columnas>, Filas> contenido{};
    std::optional<std::pair<std::int16_t, std::int16_t>> pista;
    std::vector<float> azar;
    std::vector<Evento> eventos;
    int ultimaLinea = 0; // number of the file's last line (0 for an empty file)

    // The line that a draw from an empty queue during start-up names.
    int LineaDeArranque() const { return eventos.empty() ? ultimaLinea : eventos.front().linea; }
};

class ErrorEscenario : public std::runtime_error {
public:
    ErrorEscenario(int linea, const std::string& mensaje);
    int Linea() const { return linea_; }
    const std::string& Mensaje() const { return mensaje_; }

private:
    int linea_;
    std::string mensaje_;
};

// Throws ErrorEscenario naming the first line that is wrong.
Escenario LeerEscenario(std::string_view texto);

// The single readings, exposed for their tests. Each returns nothing when the word is not acceptable.
std::optional<long long> LeerEntero(std::string_view palabra); // sign and digits; saturates far out
std::optional<float> LeerDecimal(std::string_view palabra);    // once rounded to single precision, finite

// Any bytes as one line of valid UTF-8 for a message: control characters (C0, DEL, C1), bytes that are not
// part of valid UTF-8, and the backslash are written as \xNN (\\ for the backslash); the rest as it is.
std::string TextoVisible(std::string_view texto);

} // namespace escenario
