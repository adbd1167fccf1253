// Character splitting and checked sums for the button set.

#include "ui/buttons/Caracteres.h"

#include <limits>

#include "support/Errores.h"

namespace multiboton2 {

// The views point into texto, so the caller must keep that text alive and unchanged while using
// them.
std::vector<std::string_view> Caracteres(std::string_view texto) {
    std::vector<std::string_view> resultado;
    resultado.reserve(texto.size()); // hit tests split an outline for every button and every move
    std::size_t inicio = 0;
    // Runs one past the end so that the last character is closed by the same branch. The three
    // bytes 61 C3 A9 are cut at i = 1 and i = 3, giving two characters; an empty text gives none.
    for (std::size_t i = 1; i <= texto.size(); ++i) {
        const bool continuacion = i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0u) == 0x80u;
        if (!continuacion) {
            resultado.push_back(texto.substr(inicio, i - inicio));
            inicio = i;
        }
    }
    return resultado;
}

std::string Unir(const std::vector<std::string_view>& caracteres, std::size_t desde, std::size_t cuantos) {
    std::string resultado;
    for (std::size_t i = desde; i < caracteres.size() && i < desde + cuantos; ++i) {
        resultado += caracteres[i];
    }
    return resultado;
}

std::int32_t Sumar32(std::int64_t a, std::int64_t b) {
    // For 32-bit operands the 64-bit sum is exact, so the test sees the true value: 2147483647 + 1
    // throws.
    const std::int64_t suma = a + b;
    if (suma < std::numeric_limits<std::int32_t>::min() || suma > std::numeric_limits<std::int32_t>::max()) {
        throw support::ErrorDesbordamiento();
    }
    return static_cast<std::int32_t>(suma);
}

} // namespace multiboton2
