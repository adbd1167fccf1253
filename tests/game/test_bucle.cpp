// The game as it runs: input, paint requests and timer ticks come through the headless host and the
// event loop on the virtual clock, not by calling the window's handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/apoyo/Fichas.h"
#include "tests/apoyo/Partida.h"

namespace {

using apoyo::Partida;
using apoyo::Registro;
using apoyo::ResultadoConGuion;
using platform::HostEvent;

// One fire at (2, 2): plots (1, 1) and (3, 2) open alone.
const std::vector<std::string> UnIncendio = {
    "............",
    ".F..........",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
};

struct Bucle : ::testing::Test {
    explicit Bucle(MostradorResultado* resultado = nullptr)
        : p(UnIncendio, Partida::Marco(), {0.5f}, Parcela{6, 5}, resultado) {}

    // The client position of a pixel of the board surface.
    static float VentanaX(float x) { return x + Partida::OrigenX; }
    static float VentanaY(float y) { return y + Partida::OrigenY; }

    Partida p;
};

// The start of play ends when the 250 ms start-up timer, effect 4 (0.14 s, waited for) and the 1.5 s
// pause are over: well before 2000 ms.
constexpr std::uint64_t Jugando = 2000;

} // namespace

TEST_F(Bucle, UnClicLlegaAlTableroEnSusCoordenadasYLaSueltaFueraSigueCapturada) {
    p.CorrerHasta(Jugando);
    ASSERT_TRUE(p.minas->Juego().Activo());
    p.ClicEn(Jugando + 100, 1, 3, 2);
    // Pressed on plot (1, 1), released above the surface, where the window holds no surface: the capture
    // brings the release to the board, whose rule puts y -16 in row 1.
    const PuntoSuperficie c = Tablero::CentroDe({1, 1});
    p.Puntero(Jugando + 200, HostEvent::Kind::MouseDown, 1, VentanaX(c.x), VentanaY(c.y));
    p.Puntero(Jugando + 210, HostEvent::Kind::MouseUp, 1, VentanaX(c.x), VentanaY(-16));
    p.CorrerHasta(Jugando + 300);

    EXPECT_LT(p.Donde("ficha 3 2 1 1"), p.Donde("ficha 3 2 1 0")); // pressed look, then opened with 1 fire near
    EXPECT_EQ(p.Estado({3, 2}), EstadoParcela::Descubierta);
    EXPECT_EQ(p.Estado({1, 1}), EstadoParcela::Descubierta);
    EXPECT_EQ(p.Estado({2, 1}), EstadoParcela::Cubierta);
    EXPECT_FALSE(p.host.Captured(p.minas->Window()));
}

TEST_F(Bucle, LoPulsadoDuranteElSonidoYLaPausaDelArranqueSeAtiendeDespues) {
    p.ClicEn(300, 1, 3, 2);  // while effect 4 of the new game plays, waited for
    p.ClicEn(1000, 2, 1, 1); // during the 1.5 s pause
    p.CorrerHasta(Jugando);
    // Both are handled once play has started, so they act on the board.
    EXPECT_EQ(p.Estado({3, 2}), EstadoParcela::Descubierta);
    EXPECT_EQ(p.Estado({1, 1}), EstadoParcela::Marcada);
    EXPECT_LT(p.Donde("reloj 0:00"), p.Donde("ficha 3 2 1 1"));
    EXPECT_LT(p.Donde("ficha 3 2 1 0"), p.Donde("ficha 1 1 2 1"));
}

TEST_F(Bucle, LoPulsadoDuranteUnSonidoEsperadoSeAtiendeConElJuegoYaPerdido) {
    p.CorrerHasta(Jugando);
    p.ClicEn(Jugando + 100, 1, 2, 2); // the fire: effect 5 plays waited for, then the game is lost
    p.ClicEn(Jugando + 200, 1, 3, 2); // during effect 5
    p.CorrerHasta(Jugando + 3000);
    const auto sonido = p.Donde("sonido 5 espera");
    ASSERT_LT(sonido, static_cast<std::ptrdiff_t>(p.registro.lineas.size()));
    EXPECT_LT(sonido, p.Donde("perdida"));
    // Handled after the loss, when the board takes no input: no pressed look on (3, 2).
    const auto& l = p.registro.lineas;
    EXPECT_EQ(std::count(l.begin() + sonido, l.end(), "ficha 3 2 1 1"), 0);
    EXPECT_TRUE(p.host.Sounds().size() >= 2 && p.host.Sounds()[1].wait);
}

TEST_F(Bucle, UnaPeticionDePinturaRepintaElTableroDesdeElModelo) {
    p.CorrerHasta(Jugando);
    ASSERT_EQ(p.minas->Juego().Pista(), (Parcela{6, 5})); // the hint is still shown
    auto& sup = p.minas->Superficie();
    sup.Hdc().FillRect({0, 0, 614, 512}, platform::COLORREF{0x000000FF});
    p.minas->Modelo().Estado(3, 3) = EstadoParcela::Marcada; // known to the model only
    p.registro.lineas.clear();
    p.host.PushEvent({HostEvent::Kind::Expose, p.minas->Window(), 0, 0, 0, 0});
    p.app.DoEvents();

    const platform::Bitmap& s = *sup.SurfaceBitmap();
    EXPECT_TRUE(apoyo::MuestraFicha(s, {3, 3}, fichas::Marca));
    EXPECT_TRUE(apoyo::MuestraFicha(s, {6, 5}, fichas::Bosque)); // the hint gives way to the plot's own tile
    EXPECT_TRUE(apoyo::MuestraFicha(s, {12, 10}, fichas::Bosque));
    EXPECT_EQ(s.PixelColorref(51, 25), platform::COLORREF{0x00A4D8D8}); // the grid
    ASSERT_EQ(p.registro.lineas.size(), 121u);                          // every plot once, then the grid
    EXPECT_EQ(p.registro.lineas.back(), "rejilla");
}

namespace {

// The clock's lines with the virtual time at which each was drawn.
struct RegistroConHora : Registro {
    void Reloj(std::string_view texto) override {
        Registro::Reloj(texto);
        horas.push_back(host->Now());
    }
    std::vector<std::uint64_t> horas;
    const platform::HeadlessHost* host = nullptr; // the game's, before its first clock line
};

} // namespace

TEST(BucleReloj, ElRelojTicaCadaSegundoYSeParaAlFinal) {
    RegistroConHora registro;
    Partida p(UnIncendio, Partida::Marco(), {0.5f}, Parcela{6, 5}, nullptr, &registro);
    registro.host = &p.host;
    p.CorrerHasta(Jugando + 4500);

    ASSERT_EQ(registro.horas.size(), 5u); // 0:00 at the start of play, then four ticks
    for (size_t i = 1; i < registro.horas.size(); ++i) EXPECT_EQ(registro.horas[i] - registro.horas[i - 1], 1000u);
    EXPECT_EQ(registro.lineas.back(), "reloj 0:04");

    p.ClicEn(Jugando + 4600, 1, 2, 2); // the fire
    p.CorrerHasta(Jugando + 10000);
    EXPECT_TRUE(registro.Contiene("perdida"));
    EXPECT_FALSE(p.minas->Timer1Activo());
    EXPECT_EQ(registro.horas.size(), 5u); // no tick after the end
}

namespace {

struct BucleModal : Bucle {
    BucleModal() : Bucle(&resultado) {}
    ResultadoConGuion resultado;
};

} // namespace

TEST_F(BucleModal, ConElResultadoAbiertoElTableroNoRecibeNadaYSuXLoCierra) {
    int pulsacionesTablero = 0;
    auto sub = p.minas->Superficie().MouseDown.Subscribe([&](int16_t, int16_t, float, float) { ++pulsacionesTablero; });
    std::uint64_t abierto = 0, cerrado = 0;
    resultado.cerrado = [&] { cerrado = p.host.Now(); };
    resultado.guion = [&](platform::WindowId ventana) {
        abierto = p.host.Now();
        pulsacionesTablero = 0;
        p.ClicEn(abierto + 100, 1, 3, 2);                                // the board: dropped
        p.Puntero(abierto + 200, HostEvent::Kind::MouseMove, 0, 57, 47); // the exit button: dropped
        p.Puntero(abierto + 210, HostEvent::Kind::MouseDown, 1, 57, 47);
        p.Puntero(abierto + 300, HostEvent::Kind::MouseMove, 0, 473, 112, ventana); // the result window's X
        p.Puntero(abierto + 310, HostEvent::Kind::MouseDown, 1, 473, 112, ventana);
    };
    p.CorrerHasta(Jugando);
    p.ClicEn(Jugando + 100, 1, 2, 2); // the fire
    p.CorrerHasta(Jugando + 5000);

    ASSERT_GT(abierto, 0u);
    EXPECT_EQ(cerrado, abierto + 310); // the X, and nothing before it, closed the window
    EXPECT_EQ(pulsacionesTablero, 0);
    EXPECT_TRUE(p.minas->Loaded());
    EXPECT_TRUE(p.registro.Contiene("cerrado"));
    EXPECT_EQ(p.registro.lineas.back(), "cerrado");
    EXPECT_EQ(p.host.Windows().size(), 1u);                  // the result window is gone
    EXPECT_EQ(p.Estado({3, 2}), EstadoParcela::Descubierta); // opened by the loss, not by the dropped click
}
