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

// The characters of the text as the form reads them, read in place: the lenient form passes over what it
// ignores wherever it stands, the strict one only over the blanks around the number. A field's number is read
// without copying the rest of its line, which may be long. Past the end it shows '\0', which nothing reads as
// part of a number.
class Lector {
public:
    Lector(std::string_view texto, FormaNumero forma) : permisiva_(forma == FormaNumero::Permisiva) {
        if (!permisiva_) {
            while (!texto.empty() && Blanco(texto.front())) texto.remove_prefix(1);
            while (!texto.empty() && Blanco(texto.back())) texto.remove_suffix(1);
        }
        texto_ = texto;
        Saltar();
    }
    bool Fin() const { return i_ >= texto_.size(); }
    char Actual() const { return Fin() ? '\0' : texto_[i_]; }
    void Avanzar() {
        ++i_;
        Saltar();
    }

private:
    void Saltar() {
        if (permisiva_)
            while (i_ < texto_.size() && Ignorado(texto_[i_])) ++i_;
    }

    std::string_view texto_;
    std::size_t i_ = 0;
    bool permisiva_;
};

double Entero(std::uint64_t valor, SignoEntero signo) {
    if (signo == SignoEntero::Magnitud) return static_cast<double>(valor);
    if (valor <= 0xFFFFu) return static_cast<std::int16_t>(static_cast<std::uint16_t>(valor));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valor));
}

} // namespace

double LeerNotacion(std::string_view texto, FormaNumero forma, SignoEntero signo) {
    const bool estricta = forma == FormaNumero::Estricta;
    // What is not a number: 0 for the lenient form, an error for the strict one.
    auto ninguno = [estricta]() -> double {
        if (estricta) throw ErrorConversion();
        return 0;
    };
    Lector c(texto, forma);

    if (c.Actual() == '&') {
        c.Avanzar();
        const char prefijo = c.Actual();
        const int base = prefijo == 'H' || prefijo == 'h' ? 16 : prefijo == 'O' || prefijo == 'o' ? 8 : 0;
        if (base == 0) return ninguno();
        std::uint64_t valor = 0;
        bool cifras = false;
        for (c.Avanzar(); ValorCifra(c.Actual()) < base; c.Avanzar()) {
            valor = valor * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(ValorCifra(c.Actual()));
            if (valor > 0xFFFFFFFFull) throw ErrorDesbordamiento();
            cifras = true;
        }
        if (!cifras || (estricta && !c.Fin())) return ninguno();
        return Entero(valor, signo);
    }

    std::string numero;
    auto tomar = [&numero](Lector& l) {
        numero.push_back(l.Actual());
        l.Avanzar();
    };
    if (c.Actual() == '+' || c.Actual() == '-') tomar(c);
    bool cifras = false;
    while (Digito(c.Actual())) {
        tomar(c);
        cifras = true;
    }
    if (c.Actual() == '.') {
        tomar(c);
        while (Digito(c.Actual())) {
            tomar(c);
            cifras = true;
        }
    }
    if (!cifras) return ninguno();
    if (const char e = c.Actual(); e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        Lector j = c;
        j.Avanzar();
        const std::size_t mantisa = numero.size();
        numero.push_back('e');
        if (j.Actual() == '+' || j.Actual() == '-') tomar(j);
        bool cifrasExponente = false;
        while (Digito(j.Actual())) {
            tomar(j);
            cifrasExponente = true;
        }
        // Without digits the exponent is no part of the number: the lenient form stops before it.
        if (cifrasExponente) {
            c = j;
        } else {
            if (estricta) throw ErrorConversion();
            numero.resize(mantisa);
        }
    }
    if (estricta && !c.Fin()) throw ErrorConversion();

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
