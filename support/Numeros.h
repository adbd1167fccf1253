#pragma once
// Shared numeric helpers: rounding halves to even, the lenient reading of a number from text, and 16-bit
// arithmetic that fails with an overflow error instead of wrapping.

#include <cstdint>
#include <string_view>

namespace support {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RedondearPar(double valor);

// One notation of numbers in text: an optional sign, digits with an optional decimal point and fraction,
// an optional exponent (e, E, d or D, an optional sign and digits); or "&H" / "&O" (either case) and the
// hexadecimal or octal digits of an integer of at most 32 bits (more is ErrorDesbordamiento, as is a
// decimal too large for a double; one too small reads as 0). It is read in one of two forms:
enum class FormaNumero {
    // Blanks, tabs and line feeds anywhere are ignored; reading stops at the first character that cannot
    // continue the number (an exponent without digits is not read); a text with no number reads as 0.
    Permisiva,
    // The whole text, blanks and tabs around it aside, must be one number; anything else, the empty text
    // included, is ErrorConversion.
    Estricta,
};
// What the digits after "&H" and "&O" stand for.
enum class SignoEntero {
    Magnitud,        // the integer they write: "&HFFFF" is 65535
    PalabraConSigno, // a 16-bit word up to "&HFFFF", else a 32-bit one, in two's complement: "&HFFFF" is -1
};
double LeerNotacion(std::string_view texto, FormaNumero forma, SignoEntero signo);

// The lenient reading of the button set's polygon and definition-file fields. They hold 16-bit face
// coordinates whose readers fail when a value leaves that range, so "&H" digits keep their magnitude.
inline double LeerNumero(std::string_view texto) {
    return LeerNotacion(texto, FormaNumero::Permisiva, SignoEntero::Magnitud);
}
// The strict conversion of a text given where a number is expected (the font manager's sizes and styles).
// Those are 16-bit values and truth values stored as -1, so "&H" digits are a word: "&HFFFF" is true (-1).
inline double ConvertirNumero(std::string_view texto) {
    return LeerNotacion(texto, FormaNumero::Estricta, SignoEntero::PalabraConSigno);
}

// Conversions and arithmetic that keep the 16-bit range; outside it they throw ErrorDesbordamiento.
std::int16_t AInt16(double valor); // rounds halves to even first
std::int16_t AInt16(long long valor);
std::int32_t AInt32(double valor); // rounds halves to even first
std::int16_t Sumar16(std::int16_t a, std::int16_t b);
std::int16_t Restar16(std::int16_t a, std::int16_t b);
std::int16_t Multiplicar16(std::int16_t a, std::int16_t b);

} // namespace support
