// The game as it runs: input, paint requests and timer ticks come through the headless host and the
// event loop on the virtual clock, not by calling the window's handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Partida.h"

namespace {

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

// The game's own result window, with a script given the window once it exists.
class ResultadoConGuion : public MostradorResultado {
public:
    std::function<void(platform::WindowId)> guion;
    std::function<void()> cerrado;
    void Mostrar(platform::Form& resultado, platform::Form& principal) override {
        guion(resultado.Window());
        MostradorResultado::Mostrar(resultado, principal);
        cerrado();
    }
};

struct Bucle : ::testing::Test {
    explicit Bucle(MostradorResultado* resultado = nullptr)
        : p(UnIncendio, Partida::Marco(), {0.5f}, Parcela{6, 5}, resultado) {}

    // The client position of a pixel of the board surface.
    static float VentanaX(float x) { return x + 91; }
    static float VentanaY(float y) { return y + 36; }
    static PuntoSuperficie Centro(int16_t col, int16_t fila) { return Tablero::CentroDe({col, fila}); }

    void Puntero(std::uint64_t en, HostEvent::Kind k, int16_t boton, float x, float y, platform::WindowId ventana = 0) {
        p.host.ScheduleEvent(en, {k, ventana ? ventana : p.minas->Window(), boton, 0, x, y});
    }
    // A press and a release at the centre of a plot, given in client pixels of the main window.
    void Clic(std::uint64_t en, int16_t boton, int16_t col, int16_t fila) {
        const PuntoSuperficie c = Centro(col, fila);
        Puntero(en, HostEvent::Kind::MouseDown, boton, VentanaX(c.x), VentanaY(c.y));
        Puntero(en + 10, HostEvent::Kind::MouseUp, boton, VentanaX(c.x), VentanaY(c.y));
    }
    void CorrerHasta(std::uint64_t ms) {
        p.app.RunUntil(ms, [] { return false; });
    }
    // Position of a line in the record, the end when it is missing.
    std::ptrdiff_t Donde(const std::string& linea) const {
        const auto& l = p.registro.lineas;
        return std::find(l.begin(), l.end(), linea) - l.begin();
    }
    EstadoParcela Estado(int16_t col, int16_t fila) const { return p.minas->Modelo().Estado(col, fila); }

    Partida p;
};

// The start of play ends when the 250 ms start-up timer, effect 4 (0.14 s, waited for) and the 1.5 s
// pause are over: well before 2000 ms.
constexpr std::uint64_t Jugando = 2000;

} // namespace

TEST_F(Bucle, UnClicLlegaAlTableroEnSusCoordenadasYLaSueltaFueraSigueCapturada) {
    CorrerHasta(Jugando);
    ASSERT_TRUE(p.minas->Modelo().JuegoActivo);
    Clic(Jugando + 100, 1, 3, 2);
    // Pressed on plot (1, 1), released above the surface, where the window holds no surface: the capture
    // brings the release to the board, whose rule puts y -16 in row 1.
    const PuntoSuperficie c = Centro(1, 1);
    Puntero(Jugando + 200, HostEvent::Kind::MouseDown, 1, VentanaX(c.x), VentanaY(c.y));
    Puntero(Jugando + 210, HostEvent::Kind::MouseUp, 1, VentanaX(c.x), VentanaY(-16));
    CorrerHasta(Jugando + 300);

    EXPECT_LT(Donde("ficha 3 2 1 1"), Donde("ficha 3 2 1 0")); // pressed look, then opened with 1 fire near
    EXPECT_EQ(Estado(3, 2), EstadoParcela::Descubierta);
    EXPECT_EQ(Estado(1, 1), EstadoParcela::Descubierta);
    EXPECT_EQ(Estado(2, 1), EstadoParcela::Cubierta);
    EXPECT_FALSE(p.host.Captured(p.minas->Window()));
}

TEST_F(Bucle, LoPulsadoDuranteElSonidoYLaPausaDelArranqueSeAtiendeDespues) {
    Clic(300, 1, 3, 2);  // while effect 4 of the new game plays, waited for
    Clic(1000, 2, 1, 1); // during the 1.5 s pause
    CorrerHasta(Jugando);
    // Both are handled once play has started, so they act on the board.
    EXPECT_EQ(Estado(3, 2), EstadoParcela::Descubierta);
    EXPECT_EQ(Estado(1, 1), EstadoParcela::Marcada);
    EXPECT_LT(Donde("reloj 0:00"), Donde("ficha 3 2 1 1"));
    EXPECT_LT(Donde("ficha 3 2 1 0"), Donde("ficha 1 1 2 1"));
}

TEST_F(Bucle, LoPulsadoDuranteUnSonidoEsperadoSeAtiendeConElJuegoYaPerdido) {
    CorrerHasta(Jugando);
    Clic(Jugando + 100, 1, 2, 2); // the fire: effect 5 plays waited for, then the game is lost
    Clic(Jugando + 200, 1, 3, 2); // during effect 5
    CorrerHasta(Jugando + 3000);
    const auto sonido = Donde("sonido 5 espera");
    ASSERT_LT(sonido, static_cast<std::ptrdiff_t>(p.registro.lineas.size()));
    EXPECT_LT(sonido, Donde("perdida"));
    // Handled after the loss, when the board takes no input: no pressed look on (3, 2).
    const auto& l = p.registro.lineas;
    EXPECT_EQ(std::count(l.begin() + sonido, l.end(), "ficha 3 2 1 1"), 0);
    EXPECT_TRUE(p.host.Sounds().size() >= 2 && p.host.Sounds()[1].wait);
}

TEST_F(Bucle, UnaPeticionDePinturaRepintaElTableroDesdeElModelo) {
    CorrerHasta(Jugando);
    ASSERT_EQ(p.minas->Modelo().Pista, (Parcela{6, 5})); // the hint is still shown
    auto& sup = p.minas->Superficie();
    sup.Hdc().FillRect({0, 0, 614, 512}, platform::COLORREF{0x000000FF});
    p.minas->Modelo().Estado(3, 3) = EstadoParcela::Marcada; // known to the model only
    p.registro.lineas.clear();
    p.host.PushEvent({HostEvent::Kind::Expose, p.minas->Window(), 0, 0, 0, 0});
    p.app.DoEvents();

    const platform::Bitmap& s = *sup.SurfaceBitmap();
    const platform::Bitmap& hoja = *p.minas->Children()[1]->Picture()->bitmap;
    auto esFicha = [&](Parcela q, Ficha f) {
        for (int dy = 0; dy < 50; ++dy)
            for (int dx = 0; dx < 50; ++dx)
                if (s.Pixel(Tablero::IzquierdaDe(q.col) + dx, Tablero::ArribaDe(q.fila) + dy) !=
                    hoja.Pixel(f.col * 50 + dx, f.fila * 50 + dy))
                    return false;
        return true;
    };
    EXPECT_TRUE(esFicha({3, 3}, fichas::Marca));
    EXPECT_TRUE(esFicha({6, 5}, fichas::Bosque)); // the hint gives way to the plot's own tile
    EXPECT_TRUE(esFicha({12, 10}, fichas::Bosque));
    EXPECT_EQ(s.PixelColorref(51, 25), platform::COLORREF{0x00A4D8D8}); // the grid
    ASSERT_EQ(p.registro.lineas.size(), 121u);                          // every plot once, then the grid
    EXPECT_EQ(p.registro.lineas.back(), "rejilla");
}

namespace {

// The clock's lines with the virtual time at which each was drawn.
struct RegistroConHora : Registro {
    explicit RegistroConHora(platform::HeadlessHost& host) : host_(host) {}
    void Reloj(std::string_view texto) override {
        Registro::Reloj(texto);
        horas.push_back(host_.Now());
    }
    std::vector<std::uint64_t> horas;
    platform::HeadlessHost& host_;
};

} // namespace

TEST(BucleReloj, ElRelojTicaCadaSegundoYSeParaAlFinal) {
    apoyo::CarpetaDeFuentesPrivada();
    platform::HeadlessHost host(Partida::Marco());
    platform::Application app(host);
    AzarFijo azar;
    apoyo::RepartoFijo reparto(UnIncendio, Parcela{6, 5});
    apoyo::ResultadoCerrado cerrado;
    RegistroConHora registro(host);
    Minas minas({.azar = &azar, .reparto = &reparto, .resultado = &cerrado, .traza = &registro});
    minas.Show();
    app.RunUntil(Jugando + 4500, [] { return false; });

    ASSERT_EQ(registro.horas.size(), 5u); // 0:00 at the start of play, then four ticks
    for (size_t i = 1; i < registro.horas.size(); ++i) EXPECT_EQ(registro.horas[i] - registro.horas[i - 1], 1000u);
    EXPECT_EQ(registro.lineas.back(), "reloj 0:04");

    const PuntoSuperficie fuego = Tablero::CentroDe({2, 2});
    host.ScheduleEvent(Jugando + 4600,
                       {HostEvent::Kind::MouseDown, minas.Window(), 1, 0, fuego.x + 91.0f, fuego.y + 36.0f});
    host.ScheduleEvent(Jugando + 4610,
                       {HostEvent::Kind::MouseUp, minas.Window(), 1, 0, fuego.x + 91.0f, fuego.y + 36.0f});
    app.RunUntil(Jugando + 10000, [] { return false; });
    EXPECT_TRUE(registro.Contiene("perdida"));
    EXPECT_FALSE(minas.Timer1Activo());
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
        Clic(abierto + 100, 1, 3, 2);                                  // the board: dropped
        Puntero(abierto + 200, HostEvent::Kind::MouseMove, 0, 57, 47); // the exit button: dropped
        Puntero(abierto + 210, HostEvent::Kind::MouseDown, 1, 57, 47);
        Puntero(abierto + 300, HostEvent::Kind::MouseMove, 0, 473, 112, ventana); // the result window's X
        Puntero(abierto + 310, HostEvent::Kind::MouseDown, 1, 473, 112, ventana);
    };
    CorrerHasta(Jugando);
    Clic(Jugando + 100, 1, 2, 2); // the fire
    CorrerHasta(Jugando + 5000);

    ASSERT_GT(abierto, 0u);
    EXPECT_EQ(cerrado, abierto + 310); // the X, and nothing before it, closed the window
    EXPECT_EQ(pulsacionesTablero, 0);
    EXPECT_TRUE(p.minas->Loaded());
    EXPECT_TRUE(p.registro.Contiene("cerrado"));
    EXPECT_EQ(p.registro.lineas.back(), "cerrado");
    EXPECT_EQ(p.host.Windows().size(), 1u);              // the result window is gone
    EXPECT_EQ(Estado(3, 2), EstadoParcela::Descubierta); // opened by the loss, not by the dropped click
}
