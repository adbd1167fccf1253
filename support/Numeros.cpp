// Rounding, the lenient reading of numbers and the checked 16-bit arithmetic.
#include "support/Numeros.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "support/Errores.h"

namespace support {

double RedondearPar(double valor) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless someone changed it.
    return std::nearbyint(valor);
}

namespace {

bool Ignorado(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The text without the characters that the reading skips wherever they stand.
std::string Compacto(std::string_view texto) {
    std::string s;
    s.reserve(texto.size());
    for (char c : texto) {
        if (!Ignorado(c)) s.push_back(c);
    }
    return s;
}

double LeerEnBase(const std::string& s, std::size_t i, int base) {
    double valor = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= base) break;
        valor = valor * base + d;
    }
    return valor;
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

} // namespace

double LeerNumero(std::string_view texto) {
    const std::string s = Compacto(texto);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return LeerEnBase(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o') return LeerEnBase(s, 2, 8);
        return 0;
    }
    std::size_t i = 0;
    std::string numero;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) numero.push_back(s[i++]);
    bool hayDigitos = false;
    while (i < s.size() && Digito(s[i])) {
        numero.push_back(s[i++]);
        hayDigitos = true;
    }
    if (i < s.size() && s[i] == '.') {
        numero.push_back(s[i++]);
        while (i < s.size() && Digito(s[i])) {
            numero.push_back(s[i++]);
            hayDigitos = true;
        }
    }
    if (!hayDigitos) return 0;
    // The exponent counts only when digits follow it; "1e" reads as 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponente = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponente.push_back(s[j++]);
        bool digitosExp = false;
        while (j < s.size() && Digito(s[j])) {
            exponente.push_back(s[j++]);
            digitosExp = true;
        }
        if (digitosExp) numero += exponente;
    }
    // from_chars does not follow the locale's decimal point, and takes no leading '+'.
    const char* inicio = numero.data();
    if (*inicio == '+') ++inicio;
    double valor = 0;
    const auto [fin, error] = std::from_chars(inicio, numero.data() + numero.size(), valor);
    (void)fin;
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as 0; too large leaves the range.
        if (numero.find("e-") != std::string::npos) return 0;
        throw ErrorDesbordamiento();
    }
    return valor;
}

std::int16_t AInt16(double valor) {
    const double r = RedondearPar(valor);
    if (!(r >= std::numeric_limits<std::int16_t>::min() && r <= std::numeric_limits<std::int16_t>::max())) {
        throw ErrorDesbordamiento();
    }
    return static_cast<std::int16_t>(r);
}

std::int16_t AInt16(long long valor) {
    if (valor < std::numeric_limits<std::int16_t>::min() || valor > std::numeric_limits<std::int16_t>::max()) {
        throw ErrorDesbordamiento();
    }
    return static_cast<std::int16_t>(valor);
}

std::int32_t AInt32(double valor) {
    const double r = RedondearPar(valor);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max())) {
        throw ErrorDesbordamiento();
    }
    return static_cast<std::int32_t>(r);
}

std::int16_t Sumar16(std::int16_t a, std::int16_t b) { return AInt16(static_cast<long long>(a) + b); }
std::int16_t Restar16(std::int16_t a, std::int16_t b) { return AInt16(static_cast<long long>(a) - b); }
std::int16_t Multiplicar16(std::int16_t a, std::int16_t b) { return AInt16(static_cast<long long>(a) * b); }

} // namespace support
