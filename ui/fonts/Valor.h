#pragma once
// The argument of any kind that the font manager's optional sizes and styles take.

#include <concepts>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// A size or style argument as callers give it: a number, a truth value (true reads as -1) or a text that
// reads as a number.
class Valor {
public:
    Valor(double numero) : valor_(numero) {}
    Valor(bool verdad) : valor_(verdad) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Valor(T numero) : valor_(static_cast<double>(numero)) {}
    Valor(const char* texto) : valor_(std::string(texto)) {}
    Valor(std::string texto) : valor_(std::move(texto)) {}

    // A text is read by the strict conversion of the shared notation (support::ConvertirNumero): it throws
    // support::ErrorConversion for a text that is not a number, support::ErrorDesbordamiento for one too
    // large for a double or an "&H" / "&O" integer beyond 32 bits.
    double Numero() const;
    bool Verdad() const { return Numero() != 0; }

private:
    std::variant<double, bool, std::string> valor_;
};

using Opcional = std::optional<Valor>;
