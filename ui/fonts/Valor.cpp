// Reading the font manager's size and style arguments as numbers.
#include "ui/fonts/Valor.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <string_view>

#include "support/Errores.h"

namespace {

bool Blanco(char c) { return c == ' ' || c == '\t'; }
bool Digito(char c) { return c >= '0' && c <= '9'; }

int ValorDigito(char c) {
    if (Digito(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// "&H" and "&O" literals: up to 16 bits they are a signed 16-bit value, up to 32 bits a signed 32-bit one,
// so "&HFFFF" reads as -1 and "&H10000" as 65536.
double LeerEntero(std::string_view cifras, int base) {
    if (cifras.empty()) throw support::ErrorConversion();
    std::uint64_t valor = 0;
    for (char c : cifras) {
        const int d = ValorDigito(c);
        if (d >= base) throw support::ErrorConversion();
        valor = valor * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (valor > 0xFFFFFFFFull) throw support::ErrorDesbordamiento();
    }
    if (valor <= 0xFFFFull) return static_cast<std::int16_t>(static_cast<std::uint16_t>(valor));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor));
}

// The strict reading a conversion to a number makes: the whole text, blanks around it aside, must be a
// number; an empty text is not one. Unlike the lenient reading of numbers elsewhere, nothing is ignored.
double LeerEstricto(std::string_view texto) {
    while (!texto.empty() && Blanco(texto.front())) texto.remove_prefix(1);
    while (!texto.empty() && Blanco(texto.back())) texto.remove_suffix(1);
    if (texto.size() >= 2 && texto[0] == '&') {
        if (texto[1] == 'H' || texto[1] == 'h') return LeerEntero(texto.substr(2), 16);
        if (texto[1] == 'O' || texto[1] == 'o') return LeerEntero(texto.substr(2), 8);
        throw support::ErrorConversion();
    }
    std::string numero;
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) numero.push_back(texto[i++]);
    bool cifras = false;
    while (i < texto.size() && Digito(texto[i])) {
        numero.push_back(texto[i++]);
        cifras = true;
    }
    if (i < texto.size() && texto[i] == '.') {
        numero.push_back(texto[i++]);
        while (i < texto.size() && Digito(texto[i])) {
            numero.push_back(texto[i++]);
            cifras = true;
        }
    }
    if (!cifras) throw support::ErrorConversion();
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E' || texto[i] == 'd' || texto[i] == 'D')) {
        numero.push_back('e');
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) numero.push_back(texto[i++]);
        bool exponente = false;
        while (i < texto.size() && Digito(texto[i])) {
            numero.push_back(texto[i++]);
            exponente = true;
        }
        if (!exponente) throw support::ErrorConversion();
    }
    if (i != texto.size()) throw support::ErrorConversion();
    // from_chars, unlike strtod, reads the same whatever the locale, and it meets no "inf" or hexadecimal
    // float because only digits, sign, point and exponent reach it.
    if (numero.front() == '+') numero.erase(0, 1);
    double valor = 0;
    const auto [fin, error] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (error == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is an overflow.
        if (numero.find("e-") != std::string::npos) return 0.0;
        throw support::ErrorDesbordamiento();
    }
    if (error != std::errc{} || fin != numero.data() + numero.size()) throw support::ErrorConversion();
    return valor;
}

} // namespace

double Valor::Numero() const {
    if (const auto* numero = std::get_if<double>(&valor_)) return *numero;
    if (const auto* verdad = std::get_if<bool>(&valor_)) return *verdad ? -1.0 : 0.0;
    return LeerEstricto(std::get<std::string>(valor_));
}
