// The shared numeric helpers: reading numbers from text, rounding halves to even, checked 16-bit values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/Errores.h"
#include "support/Numeros.h"

namespace {

struct Lectura {
    std::string texto;
    double valor;
};

TEST(LeerNumero, ReadsWhatANumberStartsWithAndNothingElse) {
    const Lectura casos[] = {
        {"0012", 12},     {"  12", 12},      {"&H1F", 31},     {"&h1f", 31},   {"&O17", 15},
        {"&O19", 1},      {"1e3", 1000},     {"1E-2", 0.01},   {"1e", 1},      {"1e+", 1},
        {"-2.5x", -2.5},  {"", 0},           {"abc", 0},       {" 1 2 ", 12},  {"\t3\n4", 34},
        {"+7", 7},        {"-", 0},          {".5", 0.5},      {"5.", 5},      {"1.2.3", 1.2},
        {"- 3", -3},      {"+-3", 0},        {"12abc", 12},    {"&", 0},       {"&X12", 0},
        {"\r12", 0},      {"1e-9999", 0},    {"0001e0002", 100},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(support::LeerNumero(c.texto), c.valor) << '"' << c.texto << '"';
    }
}

TEST(LeerNumero, AMagnitudeBeyondDoubleIsAnOverflow) {
    EXPECT_THROW(support::LeerNumero("1e999"), support::ErrorDesbordamiento);
}

TEST(RedondearPar, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> casos[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2},
                                               {-3.5, -4}, {4.5000001, 5}, {7.49, 7}, {0, 0}};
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
