// Reading of a scenario file, line by line, into the board, the hint, the random queue and the events.

#include "tools/escenario/LectorEscenario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace escenario {

// Turns the text of a scenario into an Escenario, or throws an ErrorEscenario that carries the
// number of the offending line. Lector first cuts the text into trimmed, numbered lines; Leer then
// takes them one at a time and chooses by the first word, while LeerFilas draws the board's rows
// from the same sequence. The board must come before the first event, and so must the hint if
// there is one; random numbers may come anywhere outside the board's rows. Words become numbers
// through LeerEntero and LeerDecimal, which report bad syntax with an empty result so that the
// caller can word the error. TextoVisible makes quoted input printable in those messages.
ErrorEscenario::ErrorEscenario(int linea, const std::string& mensaje)
    : std::runtime_error("línea " + std::to_string(linea) + ": " + mensaje), linea_(linea), mensaje_(mensaje) {}

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Taking off the carriage return as well lets lines ending in CR LF read like those ending in LF.
// The result is a view into the same text, not a copy.
std::string_view Recortar(std::string_view linea) {
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!linea.empty() && blanco(linea.front())) linea.remove_prefix(1);
    while (!linea.empty() && blanco(linea.back())) linea.remove_suffix(1);
    return linea;
}

// Runs of blanks count as one separator, so the result has no empty words. The words are views and
// last only as long as the text under the line.
std::vector<std::string_view> Palabras(std::string_view linea) {
    std::vector<std::string_view> palabras;
    std::size_t i = 0;
    while (i < linea.size()) {
        while (i < linea.size() && EsBlanco(linea[i])) ++i;
        std::size_t inicio = i;
        while (i < linea.size() && !EsBlanco(linea[i])) ++i;
        // Blanks at the end of the line leave i at inicio, which must not add an empty word.
        if (i > inicio) palabras.push_back(linea.substr(inicio, i - inicio));
    }
    return palabras;
}

std::string Citar(std::string_view palabra) { return "«" + TextoVisible(palabra) + "»"; }

// Length of the valid UTF-8 sequence at position `en` of the text (shortest form, no surrogates, at most
// U+10FFFF), 0 when there is none.
std::size_t LargoUtf8(std::string_view t, std::size_t en) {
    if (en >= t.size()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(t[en + i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n;
    std::uint32_t cp;
    // C0 and C1 could only begin overlong forms and F5 upwards would pass U+10FFFF, so they fall
    // through to 0, as does a continuation byte without a lead.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (t.size() - en < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 B1 gives 3 shifted by six, plus 0x31, which is
        // 0xF1, the «ñ».
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // E0 80 80 would decode to 0, which is too small for three bytes, and ED A0 80 to the
    // surrogate D800. Two-byte forms need no such check because their lead starts at C2.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The number counts from 1 over all lines of the text, blank ones and comments included, so it
// matches what an editor shows.
struct Linea {
    int numero;
    std::string_view texto; // trimmed
};

// Reads one text once: Leer moves the result out, so a second call would not start afresh. The
// lines are views, so the text must outlive the reader.
class Lector {
public:
    explicit Lector(std::string_view texto) {
        int numero = 0;
        std::size_t inicio = 0;
        while (inicio < texto.size()) {
            std::size_t fin = texto.find('\n', inicio);
            // A last line without a newline still counts, whereas a final newline opens no further
            // line: "a\nb" and "a\nb\n" both give two lines. An empty text gives none and leaves
            // ultimaLinea at 0.
            if (fin == std::string_view::npos) fin = texto.size();
            lineas_.push_back({++numero, Recortar(texto.substr(inicio, fin - inicio))});
            inicio = fin + 1;
        }
        escenario_.ultimaLinea = numero;
    }

    Escenario Leer() {
        bool hayTablero = false;
        while (auto linea = Siguiente()) {
            auto palabras = Palabras(linea->texto);
            // There is a first word to take, because Siguiente skips empty lines and Recortar has
            // removed the blanks at both ends.
            std::string_view clave = palabras.front();
            std::size_t argumentos = palabras.size() - 1;
            auto exigir = [&](std::size_t n) {
                if (argumentos != n)
                    throw ErrorEscenario(linea->numero,
                                         "«" + std::string(clave) + "» va seguido de " + std::to_string(n) +
                                             " palabras, no de " + std::to_string(argumentos));
            };
            // Taken before this line adds an event of its own, so it tells whether an earlier line
            // did.
            bool hayEventos = !escenario_.eventos.empty();
            if (clave == "tablero") {
                exigir(0);
                if (hayTablero) throw ErrorEscenario(linea->numero, "segundo «tablero»");
                if (hayEventos) throw ErrorEscenario(linea->numero, "«tablero» después del primer evento");
                // This moves actual_ past the ten rows, so the loop goes on with the line after
                // the board and does not take a row for a keyword.
                LeerFilas(linea->numero);
                hayTablero = true;
            } else if (clave == "pista") {
                exigir(2);
                if (escenario_.pista) throw ErrorEscenario(linea->numero, "segunda «pista»");
                if (hayEventos) throw ErrorEscenario(linea->numero, "«pista» después del primer evento");
                escenario_.pista = {Parcela(linea->numero, palabras[1], Columnas, "columna"),
                                    Parcela(linea->numero, palabras[2], Filas, "fila")};
            } else if (clave == "azar") {
                if (argumentos == 0) throw ErrorEscenario(linea->numero, "«azar» sin ningún número");
                // Several «azar» lines add up to one queue in the order of the text, and they may
                // also stand between events.
                for (std::size_t i = 1; i < palabras.size(); ++i)
                    escenario_.azar.push_back(Azar(linea->numero, palabras[i]));
            } else {
                Evento evento;
                evento.linea = linea->numero;
                // The event keeps its own copy of the trimmed line, which remains valid after the
                // text is gone.
                evento.eco = std::string(linea->texto);
                if (clave == "abajo" || clave == "arriba") {
                    exigir(3);
                    evento.tipo = clave == "abajo" ? TipoEvento::Abajo : TipoEvento::Arriba;
                    evento.boton = Boton(linea->numero, palabras[1]);
                    evento.x = Coordenada(linea->numero, palabras[2]);
                    evento.y = Coordenada(linea->numero, palabras[3]);
                } else if (clave == "clic") {
                    exigir(3);
                    evento.tipo = TipoEvento::Clic;
                    evento.boton = Boton(linea->numero, palabras[1]);
                    evento.col = Parcela(linea->numero, palabras[2], Columnas, "columna");
                    evento.fila = Parcela(linea->numero, palabras[3], Filas, "fila");
                } else if (clave == "tic") {
                    exigir(0);
                    evento.tipo = TipoEvento::Tic;
                } else if (clave == "estado") {
                    exigir(0);
                    evento.tipo = TipoEvento::Estado;
                } else {
                    throw ErrorEscenario(linea->numero, "palabra clave desconocida " + Citar(clave));
                }
                // Checked after the words of the event, so an event that is both malformed and too
                // early is reported as malformed.
                if (!hayTablero) throw ErrorEscenario(linea->numero, "evento antes de «tablero»");
                escenario_.eventos.push_back(std::move(evento));
            }
        }
        if (!hayTablero) throw ErrorEscenario(std::max(1, escenario_.ultimaLinea), "falta «tablero»");
        return std::move(escenario_);
    }

private:
    // The next line that is neither empty nor a comment.
    std::optional<Linea> Siguiente() {
        while (actual_ < lineas_.size()) {
            const Linea& linea = lineas_[actual_++];
            // Only a # at the start of the trimmed line makes a comment; further on it is part of
            // the line. Board rows come through here too, so blank lines and comments may stand
            // between them.
            if (!linea.texto.empty() && linea.texto.front() != '#') return linea;
        }
        return std::nullopt;
    }

    void LeerFilas(int lineaTablero) {
        for (int fila = 0; fila < Filas; ++fila) {
            auto linea = Siguiente();
            if (!linea)
                throw ErrorEscenario(std::max(lineaTablero, escenario_.ultimaLinea),
                                     "el tablero de la línea " + std::to_string(lineaTablero) + " tiene " +
                                         std::to_string(fila) + " filas, no 10");
            // Characters, not bytes: a row of twelve with an «ñ» among them is told by its «ñ».
            std::size_t caracteres = 0;
            // A byte that begins no valid sequence counts as one character, which also keeps the
            // loop moving. Eleven letters and an «ñ» are 13 bytes but 12 characters, so they pass
            // here and fail below at the «ñ».
            for (std::size_t i = 0; i < linea->texto.size(); ++caracteres)
                i += std::max<std::size_t>(1, LargoUtf8(linea->texto, i));
            if (caracteres != Columnas)
                throw ErrorEscenario(linea->numero,
                                     "una fila del tablero lleva 12 caracteres, no " + std::to_string(caracteres));
            // col indexes bytes although the count above is in characters. The two agree up to the
            // first character that is not ASCII, and that one throws, so a row read to its end has
            // exactly one byte per cell.
            for (int col = 0; col < Columnas; ++col) {
                std::int16_t codigo;
                switch (linea->texto[col]) {
                case '.': codigo = 0; break;
                case 'F': codigo = 1; break;
                case 'D': codigo = 2; break;
                case 'O': codigo = 3; break;
                default: {
                    // The whole character where it is one, the single byte otherwise.
                    const std::size_t largo = std::max<std::size_t>(1, LargoUtf8(linea->texto, col));
                    throw ErrorEscenario(linea->numero,
                                         "carácter " + Citar(linea->texto.substr(col, largo)) +
                                             " en el tablero (solo . F D O)");
                }
                }
                escenario_.contenido[fila][col] = codigo;
            }
        }
    }

    static std::int16_t Boton(int linea, std::string_view palabra) {
        auto valor = LeerEntero(palabra);
        if (!valor) throw ErrorEscenario(linea, "botón no entero " + Citar(palabra));
        // Any 16-bit value passes, not just the numbers of real buttons. Checking before the cast
        // keeps 65537 from turning into 1.
        if (*valor < -32768 || *valor > 32767) throw ErrorEscenario(linea, "botón fuera de 16 bits " + Citar(palabra));
        return static_cast<std::int16_t>(*valor);
    }

    // Reads a column or a row counted from 1 and returns it still counted from 1, unlike the
    // indices of contenido, which start at 0. que names the value in the message.
    static std::int16_t Parcela(int linea, std::string_view palabra, int maximo, const char* que) {
        auto valor = LeerEntero(palabra);
        if (!valor) throw ErrorEscenario(linea, std::string(que) + " no entera " + Citar(palabra));
        if (*valor < 1 || *valor > maximo)
            throw ErrorEscenario(linea,
                                 std::string(que) + " fuera de 1 a " + std::to_string(maximo) + " " + Citar(palabra));
        return static_cast<std::int16_t>(*valor);
    }

    static float Coordenada(int linea, std::string_view palabra) {
        auto valor = LeerDecimal(palabra);
        if (!valor)
            throw ErrorEscenario(linea, "coordenada no válida o infinita en precisión simple " + Citar(palabra));
        return *valor;
    }

    static float Azar(int linea, std::string_view palabra) {
        auto valor = LeerDecimal(palabra);
        if (!valor) throw ErrorEscenario(linea, "número de azar no válido o infinito " + Citar(palabra));
        // The range is checked on the rounded value: 0.99999999 becomes 1 in single precision and
        // is refused.
        if (!(*valor >= 0.0f && *valor < 1.0f))
            throw ErrorEscenario(linea, "número de azar fuera de 0 ≤ r < 1 " + Citar(palabra));
        return *valor == 0.0f ? 0.0f : *valor; // -0 is 0
    }

    std::vector<Linea> lineas_;
    // Index of the next line to hand out, shared by Leer and LeerFilas through Siguiente.
    std::size_t actual_ = 0;
    Escenario escenario_;
};

} // namespace

Escenario LeerEscenario(std::string_view texto) { return Lector(texto).Leer(); }

// Valid UTF-8 passes unchanged, while control characters and bytes that are not valid UTF-8 become
// \x and two hexadecimal digits, so a tab shows as \x09.
std::string TextoVisible(std::string_view texto) {
    static constexpr char cifras[] = "0123456789ABCDEF";
    std::string visible;
    visible.reserve(texto.size());
    auto escapar = [&](unsigned char byte) {
        visible += "\\x";
        visible += cifras[byte >> 4];
        visible += cifras[byte & 15];
    };
    for (std::size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        const std::size_t n = LargoUtf8(texto, i);
        // The second part catches the controls U+0080 to U+009F, encoded as C2 80 to C2 9F. The
        // test of n comes first, as it guarantees that the byte at i + 1 exists.
        const bool control =
            c < 0x20 || c == 0x7F || (n == 2 && c == 0xC2 && static_cast<unsigned char>(texto[i + 1]) < 0xA0);
        // Doubled so that a backslash in the input cannot be mistaken for the start of an escape.
        if (c == '\\') {
            visible += "\\\\";
            ++i;
        } else if (n == 0 || control) {
            // An invalid byte has n = 0 and is escaped alone; a two-byte control is escaped whole,
            // so C2 85 gives \xC2\x85.
            for (std::size_t k = 0; k < std::max<std::size_t>(1, n); ++k)
                escapar(static_cast<unsigned char>(texto[i + k]));
            i += std::max<std::size_t>(1, n);
        } else {
            visible.append(texto.substr(i, n));
            i += n;
        }
    }
    return visible;
}

// Takes an optional sign and decimal digits up to the end of the word. An empty word, a lone sign
// or any other character gives no value.
std::optional<long long> LeerEntero(std::string_view palabra) {
    std::size_t i = 0;
    bool negativo = false;
    if (i < palabra.size() && (palabra[i] == '+' || palabra[i] == '-')) negativo = palabra[i++] == '-';
    if (i == palabra.size()) return std::nullopt;
    constexpr long long tope = 1'000'000'000'000LL; // far outside every range checked
    long long valor = 0;
    for (; i < palabra.size(); ++i) {
        if (!EsDigito(palabra[i])) return std::nullopt;
        // Holding the value at the limit after each digit keeps the next multiplication from
        // overflowing, however long the word. The number stays far too large, so callers report it
        // as out of range and not as no number.
        valor = std::min(tope, valor * 10 + (palabra[i] - '0'));
    }
    return negativo ? -valor : valor;
}

// Checks the syntax by hand and leaves the value to the library. The result is finite, but it may
// be negative zero.
std::optional<float> LeerDecimal(std::string_view palabra) {
    std::size_t i = 0;
    if (i < palabra.size() && (palabra[i] == '+' || palabra[i] == '-')) ++i;
    std::size_t entera = 0, fraccion = 0;
    while (i < palabra.size() && EsDigito(palabra[i])) ++i, ++entera;
    if (i < palabra.size() && palabra[i] == '.') {
        ++i;
        while (i < palabra.size() && EsDigito(palabra[i])) ++i, ++fraccion;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
    if (entera + fraccion == 0) return std::nullopt;
    if (i < palabra.size() && (palabra[i] == 'e' || palabra[i] == 'E')) {
        ++i;
        if (i < palabra.size() && (palabra[i] == '+' || palabra[i] == '-')) ++i;
        std::size_t exponente = 0;
        while (i < palabra.size() && EsDigito(palabra[i])) ++i, ++exponente;
        if (exponente == 0) return std::nullopt;
    }
    if (i != palabra.size()) return std::nullopt;
    // glibc's strtof rounds the decimal text once, correctly, to single precision (std::from_chars here
    // does not); the syntax is already checked, so none of its other forms (hexadecimal, inf, nan) can
    // reach it, and the C locale keeps the decimal point a point whatever the process's locale.
    static const locale_t localeC = newlocale(LC_ALL_MASK, "C", locale_t{});
    // The view need not end in a null character, which strtof_l relies on, hence the copy.
    std::string texto(palabra);
    float valor = strtof_l(texto.c_str(), nullptr, localeC);
    // Too large for single precision, such as 1e39, is an error; too small, such as 1e-60, simply
    // becomes 0.
    if (std::isinf(valor)) return std::nullopt;
    return valor;
}

} // namespace escenario
