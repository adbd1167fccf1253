#pragma once
// Shared numeric helpers: rounding halves to even, the lenient reading of a number from text, and 16-bit
// arithmetic that fails with an overflow error instead of wrapping.

#include <cstdint>
#include <string_view>

namespace support {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RedondearPar(double valor);

// Lenient reading: blanks, tabs and line feeds anywhere are ignored; an optional sign, digits, an optional
// decimal point with digits and an optional exponent; reading stops at the first character that cannot
// continue the number; "&H" and "&O" read hexadecimal and octal integers; no number reads as 0.
double LeerNumero(std::string_view texto);

// Conversions and arithmetic that keep the 16-bit range; outside it they throw ErrorDesbordamiento.
std::int16_t AInt16(double valor);        // rounds halves to even first
std::int16_t AInt16(long long valor);
std::int32_t AInt32(double valor);        // rounds halves to even first
std::int16_t Sumar16(std::int16_t a, std::int16_t b);
std::int16_t Restar16(std::int16_t a, std::int16_t b);
std::int16_t Multiplicar16(std::int16_t a, std::int16_t b);

} // namespace support
