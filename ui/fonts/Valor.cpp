// Reading the font manager's size and style arguments as numbers.
#include "ui/fonts/Valor.h"

#include "support/Numeros.h"

double Valor::Numero() const {
    if (const auto* numero = std::get_if<double>(&valor_)) return *numero;
    if (const auto* verdad = std::get_if<bool>(&valor_)) return *verdad ? -1.0 : 0.0;
    return support::ConvertirNumero(std::get<std::string>(valor_));
}
