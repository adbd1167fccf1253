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
bool Blanco(char c) { return c == ' ' || c == '\t'; }
bool Digito(char c) { return c >= '0' && c <= '9'; }

int ValorCifra(char c) {
    if (Digito(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The text as the form reads it: the lenient form drops what it ignores wherever it stands, the strict one
// only the blanks around the number.
std::string Preparado(std::string_view texto, FormaNumero forma) {
    if (forma == FormaNumero::Estricta) {
        while (!texto.empty() && Blanco(texto.front())) texto.remove_prefix(1);
        while (!texto.empty() && Blanco(texto.back())) texto.remove_suffix(1);
        return std::string(texto);
    }
    std::string s;
    s.reserve(texto.size());
    for (char c : texto) {
        if (!Ignorado(c)) s.push_back(c);
    }
    return s;
}

double Entero(std::uint64_t valor, SignoEntero signo) {
    if (signo == SignoEntero::Magnitud) return static_cast<double>(valor);
    if (valor <= 0xFFFFu) return static_cast<std::int16_t>(static_cast<std::uint16_t>(valor));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor));
}

} // namespace

double LeerNotacion(std::string_view texto, FormaNumero forma, SignoEntero signo) {
    const std::string s = Preparado(texto, forma);
    const bool estricta = forma == FormaNumero::Estricta;
    // What is not a number: 0 for the lenient form, an error for the strict one.
    auto ninguno = [estricta]() -> double {
        if (estricta) throw ErrorConversion();
        return 0;
    };
    std::size_t i = 0;

    if (!s.empty() && s[0] == '&') {
        const char prefijo = s.size() >= 2 ? s[1] : '\0';
        const int base = prefijo == 'H' || prefijo == 'h' ? 16 : prefijo == 'O' || prefijo == 'o' ? 8 : 0;
        if (base == 0) return ninguno();
        std::uint64_t valor = 0;
        bool cifras = false;
        for (i = 2; i < s.size() && ValorCifra(s[i]) < base; ++i) {
            valor = valor * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(ValorCifra(s[i]));
            if (valor > 0xFFFFFFFFull) throw ErrorDesbordamiento();
            cifras = true;
        }
        if (!cifras || (estricta && i != s.size())) return ninguno();
        return Entero(valor, signo);
    }

    std::string numero;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) numero.push_back(s[i++]);
    bool cifras = false;
    while (i < s.size() && Digito(s[i])) {
        numero.push_back(s[i++]);
        cifras = true;
    }
    if (i < s.size() && s[i] == '.') {
        numero.push_back(s[i++]);
        while (i < s.size() && Digito(s[i])) {
            numero.push_back(s[i++]);
            cifras = true;
        }
    }
    if (!cifras) return ninguno();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponente = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponente.push_back(s[j++]);
        bool cifrasExponente = false;
        while (j < s.size() && Digito(s[j])) {
            exponente.push_back(s[j++]);
            cifrasExponente = true;
        }
        // Without digits the exponent is no part of the number: the lenient form stops before it.
        if (cifrasExponente) {
            numero += exponente;
            i = j;
        } else if (estricta) {
            throw ErrorConversion();
        }
    }
    if (estricta && i != s.size()) throw ErrorConversion();

    // from_chars reads the same whatever the locale, takes no leading '+', and meets no "inf" or
    // hexadecimal float because only digits, sign, point and exponent reach it.
    const char* inicio = numero.data();
    if (*inicio == '+') ++inicio;
    double valor = 0;
    const auto [fin, error] = std::from_chars(inicio, numero.data() + numero.size(), valor);
    if (error == std::errc::result_out_of_range) {
        if (numero.find("e-") != std::string::npos) return 0; // too small for a double
        throw ErrorDesbordamiento();
    }
    if (error != std::errc{} || fin != numero.data() + numero.size()) return ninguno();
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
