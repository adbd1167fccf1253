// The shared numeric helpers: reading numbers from text, rounding halves to even, checked 16-bit values.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "support/Errores.h"
#include "support/Numeros.h"

namespace {

// What a text reads as: a value, or the error it raises.
struct Leido {
    enum Que { Valor, Conversion, Desbordamiento } que = Valor;
    double valor = 0;
    Leido(double v) : valor(v) {}
    Leido(Que q) : que(q) {}
};
constexpr auto Conv = Leido::Conversion;
constexpr auto Desb = Leido::Desbordamiento;

template <class Lector> Leido Leer(Lector&& lector) {
    try {
        return lector();
    } catch (const support::ErrorConversion&) {
        return Conv;
    } catch (const support::ErrorDesbordamiento&) {
        return Desb;
    }
}

std::string Mostrar(const Leido& l) {
    if (l.que == Leido::Conversion) return "ErrorConversion";
    if (l.que == Leido::Desbordamiento) return "ErrorDesbordamiento";
    std::ostringstream os;
    os << std::setprecision(17) << l.valor;
    return os.str();
}

struct Notacion {
    std::string texto;
    Leido permisiva; // LeerNumero, the button set's fields: lenient, "&H" digits by magnitude
    Leido estricta;  // ConvertirNumero, the font manager's values: strict, "&H" digits as a signed word
};

// Both forms of the one notation side by side, each with the sign rule of its callers.
TEST(LeerNotacion, BothFormsOfTheNotationWithTheirSignRules) {
    const Notacion casos[] = {
        // decimal numbers, and what lies around them
        {"0012", 12, 12},
        {"  12", 12, 12},
        {" 12.5 ", 12.5, 12.5},
        {"\t7\t", 7, 7},
        {" 1 2 ", 12, Conv},
        {"\t3\n4", 34, Conv},
        {"12\n", 12, Conv},
        {"\r12", 0, Conv},
        {"+7", 7, 7},
        {"-3", -3, -3},
        {"- 3", -3, Conv},
        {".5", 0.5, 0.5},
        {"5.", 5, 5},
        {"1.2.3", 1.2, Conv},
        {"-2.5x", -2.5, Conv},
        {"12abc", 12, Conv},
        {"", 0, Conv},
        {"  ", 0, Conv},
        {"abc", 0, Conv},
        {"-", 0, Conv},
        {".", 0, Conv},
        {"--1", 0, Conv},
        {"+-3", 0, Conv},
        {"0x10", 0, Conv},
        {"inf", 0, Conv},
        {"nan", 0, Conv},
        // what the lenient form passes over inside the number, even in its prefix and its exponent
        {"& h 1\tf", 31, Conv},
        {"1 e\t3", 1000, Conv},
        {"2E -1x", 0.2, Conv},
        {"1e\n-2 5", 1e-25, Conv},
        // exponents
        {"1e3", 1000, 1000},
        {"1E-2", 0.01, 0.01},
        {"1D2", 100, 100},
        {"1d+2", 100, 100},
        {"0001e0002", 100, 100},
        {"1e", 1, Conv},
        {"1e+", 1, Conv},
        {"1e-400", 0, 0},
        {"1e-9999", 0, 0},
        {"1e999", Desb, Desb},
        {"-1e400", Desb, Desb},
        // "&H" and "&O": the same digits, the sign rule of each form
        {"&H1F", 31, 31},
        {"&h1f", 31, 31},
        {"&O17", 15, 15},
        {"&o17", 15, 15},
        {"&H7FFF", 32767, 32767},
        {"&H8000", 32768, -32768},
        {"&HFFFF", 65535, -1},
        {"&H0000FFFF", 65535, -1},
        {"&O177777", 65535, -1},
        {"&H10000", 65536, 65536},
        {"&H7FFFFFFF", 2147483647, 2147483647},
        {"&H80000000", 2147483648.0, -2147483648.0},
        {"&HFFFFFFFF", 4294967295.0, -1},
        {"&H100000000", Desb, Desb},
        {"&O40000000000", Desb, Desb},
        {"&H 1F", 31, Conv},
        {" &H1F ", 31, 31},
        {"&H1FZ", 31, Conv},
        {"&O19", 1, Conv},
        {"&O8", 0, Conv},
        {"&H", 0, Conv},
        {"&HG", 0, Conv},
        {"&", 0, Conv},
        {"&X12", 0, Conv},
        {"-&H10", 0, Conv},
        {"&H-1", 0, Conv},
        {"&H1.5", 1, Conv},
    };
    for (const Notacion& c : casos) {
        SCOPED_TRACE('"' + c.texto + '"');
        EXPECT_EQ(Mostrar(Leer([&] { return support::LeerNumero(c.texto); })), Mostrar(c.permisiva));
        EXPECT_EQ(Mostrar(Leer([&] { return support::ConvertirNumero(c.texto); })), Mostrar(c.estricta));
    }
    // The sign rule is the scanner's own choice, apart from the form.
    using support::FormaNumero;
    using support::SignoEntero;
    EXPECT_EQ(support::LeerNotacion(" &H FFFF", FormaNumero::Permisiva, SignoEntero::PalabraConSigno), -1);
    EXPECT_EQ(support::LeerNotacion("&HFFFF", FormaNumero::Estricta, SignoEntero::Magnitud), 65535);
}

TEST(RedondearPar, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> casos[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {4.5000001, 5}, {7.49, 7}, {0, 0}};
    for (auto [entrada, salida] : casos) {
        EXPECT_EQ(support::RedondearPar(entrada), salida) << entrada;
    }
}

TEST(Int16, ConversionsAndArithmeticStayInRangeOrFail) {
    EXPECT_EQ(support::AInt16(32767.4), 32767);
    EXPECT_EQ(support::AInt16(-32768.5), -32768); // the even neighbour is in range
    EXPECT_THROW(support::AInt16(32767.5), support::ErrorDesbordamiento);
    EXPECT_THROW(support::AInt16(std::nan("")), support::ErrorDesbordamiento);
    EXPECT_THROW(support::AInt16(40000LL), support::ErrorDesbordamiento);
    EXPECT_EQ(support::Sumar16(32000, 767), 32767);
    EXPECT_THROW(support::Sumar16(32000, 768), support::ErrorDesbordamiento);
    EXPECT_THROW(support::Restar16(-32768, 1), support::ErrorDesbordamiento);
    EXPECT_THROW(support::Multiplicar16(256, 128), support::ErrorDesbordamiento);
    EXPECT_EQ(support::AInt32(2.5), 2);
    EXPECT_THROW(support::AInt32(3e9), support::ErrorDesbordamiento);
}

TEST(Errores, EachKindIsItsOwnTypeWithItsNumber) {
    try {
        throw support::ErrorDivisionPorCero();
    } catch (const support::ErrorAscuera& e) {
        EXPECT_EQ(e.Numero(), 11);
    }
    EXPECT_EQ(support::ErrorDesbordamiento().Numero(), 6);
    EXPECT_EQ(support::ErrorFueraDeRango().Numero(), 9);
    EXPECT_EQ(support::ErrorConversion().Numero(), 13);
    EXPECT_EQ(support::ErrorObjetoNoExiste().Numero(), 91);
    EXPECT_EQ(support::ErrorFichero().Numero(), 53);
}

} // namespace
