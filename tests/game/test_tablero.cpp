// The board model on its own: indices, neighbours, geometry, draws, dealing, hint and the end tests.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/Tablero.h"
#include "support/Errores.h"
#include "tests/apoyo/Apoyo.h"

namespace {

using apoyo::AzarFijo;

// Replays one sequence of draws per seed, so the seed number printed by a failing test is enough
// to reproduce its board. The standard fixes the output of mt19937 but not the way
// uniform_real_distribution maps it to floats, so a seed may give other layouts with another
// standard library. Tests should assert rules that hold for a layout, not where a seed puts
// things.
class AzarSemilla : public FuenteAzar {
public:
    explicit AzarSemilla(unsigned s) : g_(s) {}
    float Siguiente() override { return std::uniform_real_distribution<float>(0.0f, 1.0f)(g_); }

private:
    std::mt19937 g_;
};

// The game's board size and item counts.
constexpr Medidas Juego{12, 10, 16, 5, 6};

// The largest float below 1 (1 - 2^-24), the top of a source's half-open range and so the draw
// most likely to round past the end of an interval.
const float CasiUno = std::nextafter(1.0f, 0.0f);

} // namespace

TEST(Tablero, ConversionesDeIndice) {
    AzarFijo azar({0.0f});
    Tablero t(Juego, azar);
    t.CrearArrays();
    struct Caso {
        int16_t col, fila, indice;
    };
    // Columns and rows count from 1, indices from 0, row by row: (5, 4) is 3 * 12 + 4 = 40. The
    // two corners pin both ends, and (12, 1) with (1, 2) pins the step from one row to the next.
    for (const Caso& c : {Caso{1, 1, 0}, Caso{12, 10, 119}, Caso{12, 1, 11}, Caso{1, 2, 12}, Caso{5, 4, 40}}) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(t.IndiceDe(c.col, c.fila), c.indice);
        EXPECT_EQ(t.ColumnaDe(c.indice), c.col);
        EXPECT_EQ(t.FilaDe(c.indice), c.fila);
    }
}

TEST(Tablero, IncendiosVecinosYEsIncendio) {
    AzarFijo azar;
    Tablero t(Juego, azar);
    t.CrearArrays();
    // The fires at both ends of neighbouring rows catch a count that runs over the edge. (12, 1)
    // has index 11, and index 12 is (1, 2), a fire that must not count as its right-hand
    // neighbour.
    apoyo::PonerTablero(t,
                        {"FF.........F",
                         "FF.......FFF",
                         "..........F.",
                         "....FFF.....",
                         "....F.F.....",
                         "....FFF.....",
                         "............",
                         "............",
                         "F..........F",
                         ".F........F."});
    struct Caso {
        int16_t col, fila, vecinos;
    };
    const Caso casos[] = {
        {1, 1, 3},  // a corner fire counts only its three neighbours
        {12, 1, 2}, // corner
        {11, 2, 4},
        {6, 5, 8}, // ringed by fire
        {5, 5, 4},
        {12, 10, 2}, // corner
        {1, 10, 2},
        {6, 1, 0},
        {3, 2, 2}, // edge-adjacent to the block in the corner
        {7, 8, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.fila));
        EXPECT_EQ(t.IncendiosVecinos(c.col, c.fila), c.vecinos);
    }
    EXPECT_TRUE(t.EsIncendio(1, 1));
    // Off the board the answer is false, not an exception. (13, 1) would work out to index 12, the
    // fire at (1, 2), so each coordinate has to be checked by itself; the last pair takes int16_t
    // to both its limits.
    for (auto [c, f] : {std::pair{0, 1}, {1, 0}, {13, 1}, {12, 11}, {-32768, 32767}}) {
        EXPECT_FALSE(t.EsIncendio(static_cast<int16_t>(c), static_cast<int16_t>(f)));
    }
}

TEST(Tablero, ArraysFueraDelTableroSonUnError) {
    AzarFijo azar;
    Tablero t(Juego, azar);
    // Until CrearArrays has run there are no plots, so even (1, 1) is out of range.
    EXPECT_THROW(t.Estado(1, 1), support::ErrorFueraDeRango);
    t.CrearArrays();
    EXPECT_EQ(t.Estado(12, 10), EstadoParcela::Cubierta);
    // Column 13 of row 1 would still give a valid flat index, 12; the error must come from the
    // column, not from the index.
    EXPECT_THROW(t.Estado(13, 1), support::ErrorFueraDeRango);
    EXPECT_THROW(t.Contenido(1, 0), support::ErrorFueraDeRango);
    EXPECT_THROW(t.Descubrir(0, 0), support::ErrorFueraDeRango);
}

TEST(Tablero, GeometriaDeParcelas) {
    AzarFijo azar;
    Tablero t(Juego, azar);
    t.CrearArrays();
    // Plots repeat every 51 pixels after a first line at 0: 12 * 51 + 2 = 614 and 10 * 51 + 2 =
    // 512. The left edge of column n is (n - 1) * 51 + 1, and the centre lies 25 further on.
    EXPECT_EQ(t.AnchoSuperficie(), 614);
    EXPECT_EQ(t.AltoSuperficie(), 512);
    EXPECT_EQ(Tablero::IzquierdaDe(1), 1);
    EXPECT_EQ(Tablero::IzquierdaDe(2), 52);
    EXPECT_EQ(Tablero::IzquierdaDe(12), 562);
    EXPECT_EQ(Tablero::ArribaDe(10), 460);
    EXPECT_EQ(Tablero::CentroDe({1, 1}).x, 26);
    EXPECT_EQ(Tablero::CentroDe({1, 1}).y, 26);
    EXPECT_EQ(Tablero::CentroDe({12, 10}).x, 587);
    EXPECT_EQ(Tablero::CentroDe({12, 10}).y, 485);
    EXPECT_EQ(t.ParcelaEn(587, 485), (Parcela{12, 10}));
    EXPECT_EQ(t.ParcelaEn(612, 10), std::nullopt); // column 13
    EXPECT_EQ(t.ParcelaEn(10, 510), std::nullopt); // row 11

    struct Caso {
        float v;
        std::optional<int16_t> parcela;
    };
    // The expected values follow from rounding to a whole pixel, dividing by 51 with truncation
    // towards zero and adding 1. So -50.5 rounds to -50 and still gives 1, while -50.6 rounds to
    // -51 and gives 0, which is no plot. Huge values, NaN and infinity must be turned away too,
    // since converting them to an integer type is undefined in C++.
    const Caso casos[] = {
        {0.0f, 1},
        {50.0f, 1},
        {51.0f, 2},
        {101.5f, 3},
        {50.5f, 1} /* halves to even: 50 */,
        {51.5f, 2},
        {-50.0f, 1},
        {-50.5f, 1},
        {-50.6f, std::nullopt},
        {-51.0f, std::nullopt},
        {611.0f, 12},
        {612.0f, 13 /* over 12 */},
        {1e9f, std::nullopt},
        {-1e9f, std::nullopt},
        {1e30f, std::nullopt},
        {NAN, std::nullopt},
        {INFINITY, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v);
        // The table keeps 13 to show what the division alone yields for 612; beyond the limit of
        // 12 the function must return nothing.
        auto esperado = c.parcela && *c.parcela > 12 ? std::nullopt : c.parcela;
        EXPECT_EQ(Tablero::ParcelaDePixel(c.v, 12), esperado);
    }
    EXPECT_EQ(Tablero::ParcelaDePixel(509.0f, 10), std::optional<int16_t>(10));
    EXPECT_EQ(Tablero::ParcelaDePixel(510.0f, 10), std::nullopt); // the last grid line: row 11
}

TEST(Tablero, AleatorioCubreSuIntervaloYNadaMas) {
    struct Caso {
        int16_t lo, hi;
    };
    // The ranges the game draws from. (In single precision a one-value range such as (5, 5) gives 6 for
    // the largest r below 1; the game never asks for one.)
    for (const Caso& c : {Caso{1, 12}, Caso{1, 10}, Caso{-3, 3}}) {
        std::set<int> vistos;
        // Steps of 1/4096 are exact in a float and far narrower than one value's share of the
        // widest range, 1/12, so no value can be skipped. The extra last round tries the top of
        // the range.
        for (int k = 0; k <= 4096; ++k) {
            const float r = k == 4096 ? CasiUno : static_cast<float>(k) / 4096.0f;
            AzarFijo azar({r});
            Tablero t(Juego, azar);
            const int v = t.Aleatorio(c.lo, c.hi);
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
            vistos.insert(v);
        }
        // With both bounds checked above, this many distinct values means that each one was drawn.
        EXPECT_EQ(static_cast<int>(vistos.size()), c.hi - c.lo + 1);
    }
    AzarFijo tope({CasiUno, CasiUno, 0.5f});
    Tablero t(Juego, tope);
    // In single precision 12 * CasiUno rounds to the float just below 12, and adding 1 gives the
    // float just below 13, so the floor stays at 12.
    EXPECT_EQ(t.Aleatorio(1, 12), 12);
    EXPECT_EQ(t.Aleatorio(1, 10), 10);
    EXPECT_EQ(t.Aleatorio(1, 12), 7); // floor(12 * 0.5 + 1)
}

TEST(Tablero, AleatorioCalculaEnPrecisionSimple) {
    // Each r makes the product or the sum round up to the next whole number in single precision; in
    // double precision every one of these draws would give one less.
    struct Caso {
        float r;
        int16_t lo, hi;
        int16_t esperado;
    };
    // In the first row r is just under 1/12: the product is 1 - 2^-24, and adding 1 falls halfway
    // between two floats and rounds to 2. In double precision the sum stays below 2 and the floor
    // is 1.
    const Caso casos[] = {
        {0x1.555554p-4f, 1, 12, 2},
        {0x1.555554p-2f, 1, 12, 5},
        {0x1.2aaaaap-1f, 1, 12, 8},
        {0x1.999998p-4f, 1, 10, 2},
        {0x1.999998p-2f, 1, 10, 5},
        {0x1.666666p-1f, 1, 10, 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.r);
        AzarFijo azar({c.r});
        Tablero t(Juego, azar);
        EXPECT_EQ(t.Aleatorio(c.lo, c.hi), c.esperado);
    }
}

TEST(Tablero, LaFuenteDelRelojDaNumerosDistintosEnElMismoInstante) {
    FuenteAzarReloj azar;
    std::set<float> vistos;
    for (int i = 0; i < 1000; ++i) {
        const float r = azar.Siguiente();
        ASSERT_GE(r, 0.0f);
        // A draw of 1 would break the dealing: floor(12 * 1 + 1) is column 13.
        ASSERT_LT(r, 1.0f);
        vistos.insert(r);
    }
    // Leaves room for a few chance repeats, but a source that followed the clock alone would
    // repeat itself throughout a loop this fast.
    EXPECT_GT(vistos.size(), 990u);
}

TEST(Tablero, ElRepartoEsconde16Incendios5Dinamitas6Buhos) {
    for (unsigned semilla = 1; semilla <= 200; ++semilla) {
        AzarSemilla azar(semilla);
        Tablero t(Juego, azar);
        t.CrearArrays();
        t.ColocarObjetos(Objeto::Incendio, t.NumIncendios);
        t.ColocarObjetos(Objeto::Dinamita, t.NumDinamitas);
        t.ColocarObjetos(Objeto::Buho, t.NumBuhos);
        // Indexed by the numeric value of Objeto, so the expected counts depend on the enum's
        // order. The first is what remains empty: 120 - 16 - 5 - 6 = 93.
        std::array<int, 4> cuenta{};
        for (int16_t f = 1; f <= 10; ++f)
            for (int16_t c = 1; c <= 12; ++c) ++cuenta[static_cast<int>(t.Contenido(c, f))];
        ASSERT_EQ(cuenta, (std::array<int, 4>{93, 16, 5, 6})) << "semilla " << semilla;
    }
}

TEST(Tablero, ElRepartoVuelveASortearLasParcelasOcupadas) {
    // (1,1) twice, then (12,10): the second item must not land on the first.
    AzarFijo azar({0.0f, 0.0f, 0.0f, 0.0f, CasiUno, CasiUno});
    Tablero t(Juego, azar);
    t.CrearArrays();
    t.ColocarObjetos(Objeto::Incendio, 2);
    EXPECT_EQ(t.Contenido(1, 1), Objeto::Incendio);
    EXPECT_EQ(t.Contenido(12, 10), Objeto::Incendio);
    // Three pairs of draws for two items: the rejected plot costs a full pair, column and row both
    // drawn again.
    EXPECT_EQ(azar.Usados(), 6u);
}

TEST(Tablero, LaPistaCumpleSuRegla) {
    int conBuho = 0;
    for (unsigned semilla = 1; semilla <= 2000; ++semilla) {
        AzarSemilla azar(semilla);
        Tablero t(Juego, azar);
        t.CrearArrays();
        t.ColocarObjetos(Objeto::Incendio, 16);
        t.ColocarObjetos(Objeto::Dinamita, 5);
        t.ColocarObjetos(Objeto::Buho, 6);
        const auto pista = t.ElegirPista(true);
        // Not certain for every conceivable deal: 16 fires at columns 2, 5, 8, 11 and rows 2, 5,
        // 8, 10 would leave no plot without a burning neighbour. The claim is about these seeded
        // deals.
        ASSERT_TRUE(pista.has_value()) << "semilla " << semilla;
        const int16_t c = t.ColumnaDe(*pista), f = t.FilaDe(*pista);
        ASSERT_EQ(t.Estado(c, f), EstadoParcela::Cubierta);
        ASSERT_NE(t.Contenido(c, f), Objeto::Incendio);
        ASSERT_NE(t.Contenido(c, f), Objeto::Dinamita);
        ASSERT_EQ(t.IncendiosVecinos(c, f), 0) << "semilla " << semilla;
        conBuho += t.Contenido(c, f) == Objeto::Buho;
    }
    EXPECT_GT(conBuho, 0); // an owl is allowed under the hint
}

TEST(Tablero, LaPistaTerminaAunqueElAzarNoLaEncuentre) {
    AzarFijo siempreEsquina({0.0f}); // every draw lands on (1,1), which is fire
    Tablero t(Juego, siempreEsquina);
    t.CrearArrays();
    for (int16_t f = 1; f <= 10; ++f)
        for (int16_t c = 1; c <= 12; ++c) t.Contenido(c, f) = Objeto::Incendio;
    EXPECT_EQ(t.ElegirPista(true), std::nullopt); // no plot qualifies at all

    t.Contenido(7, 9) = Objeto::Buho; // qualifies without the neighbour rule only
    EXPECT_EQ(t.ElegirPista(true), std::nullopt);
    // The draws never leave (1, 1), so only a search through the board itself can reach this plot,
    // index 8 * 12 + 6 = 102.
    EXPECT_EQ(t.ElegirPista(false), std::optional<int16_t>(t.IndiceDe(7, 9)));
}

TEST(Tablero, ElIncendioOcultoSeEncuentraTambienEnLaPrimeraParcela) {
    AzarFijo siempreUltima({CasiUno}); // every try lands on (12,10)
    Tablero t(Juego, siempreUltima);
    t.CrearArrays();
    t.Contenido(1, 1) = Objeto::Incendio;
    t.Contenido(12, 10) = Objeto::Incendio;
    t.Estado(12, 10) = EstadoParcela::Marcada; // marked fires are not hidden
    ASSERT_TRUE(t.QuedaIncendioOculto());
    EXPECT_EQ(t.ElegirIncendioOculto(), 0);
    EXPECT_EQ(siempreUltima.Usados(), 102u); // 51 tries of two draws, then the scan wraps to index 0

    t.Estado(1, 1) = EstadoParcela::Marcada;
    EXPECT_FALSE(t.QuedaIncendioOculto());
}

TEST(Tablero, TodoResueltoPideMarcasSoloSobreIncendios) {
    AzarFijo azar;
    Tablero t(Juego, azar);
    t.CrearArrays();
    t.Contenido(3, 4) = Objeto::Incendio;
    for (int16_t f = 1; f <= 10; ++f)
        for (int16_t c = 1; c <= 12; ++c) t.Descubrir(c, f);
    // The loop above opened the fire as well; this replaces that state with the mark a win needs.
    t.Estado(3, 4) = EstadoParcela::Marcada;
    EXPECT_TRUE(t.TodoResuelto());
    t.Estado(9, 9) = EstadoParcela::Marcada; // a wrong mark blocks the win
    EXPECT_FALSE(t.TodoResuelto());
    // Each step spoils one plot and the next puts it right, so every refusal has a single cause.
    // Here it is a harmless plot left covered.
    t.Estado(9, 9) = EstadoParcela::Cubierta;
    EXPECT_FALSE(t.TodoResuelto());
    t.Estado(9, 9) = EstadoParcela::Descubierta;
    t.Estado(3, 4) = EstadoParcela::Cubierta; // a fire left unmarked
    EXPECT_FALSE(t.TodoResuelto());
}
