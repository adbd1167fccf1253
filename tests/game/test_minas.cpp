// Behaviour of the main window that the scenarios do not reach: the owl's third tick winning the game,
// the window's load, and the exit button.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Imagenes.h"
#include "tests/apoyo/Partida.h"
#include "tools/escenario/Transcripcion.h"

namespace {

using apoyo::Partida;

const std::vector<std::string> TableroBuho = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "...........F",
    "............",
    ".........F.O",
};
} // namespace

TEST(Minas, ElTercerPasoDelBuhoQueAbreLaUltimaParcelaGana) {
    // ElegirIncendioOculto: floor(12 * 0.8 + 1) = 10, floor(10 * 0.95 + 1) = 10: the fire at (10, 10).
    Partida p(TableroBuho, Partida::Marco(), {0.8f, 0.95f});
    p.Empezar();
    const Tablero& t = p.minas->Modelo();
    p.Clic(1, 1, 1);   // the flood opens all but the fires and the owl
    p.Clic(2, 12, 8);  // mark one fire
    p.Clic(1, 12, 10); // the owl shows the other
    ASSERT_TRUE(p.minas->Juego().BuhoPendiente());
    ASSERT_EQ(p.minas->Juego().BuhoPendiente()->objetivo, t.IndiceDe(10, 10));
    p.Clic(2, 10, 10); // marking does not settle the owl
    ASSERT_FALSE(t.TodoResuelto());
    p.minas->Timer1_Timer();
    p.minas->Timer1_Timer();
    EXPECT_TRUE(p.minas->Timer1Activo());
    p.minas->Timer1_Timer();
    EXPECT_EQ(t.Estado(12, 10), EstadoParcela::Descubierta);
    EXPECT_TRUE(p.registro.Contiene("ganada"));
    EXPECT_TRUE(p.registro.Contiene("resultado Muy bien, lo has conseguido en 0 minutos y 3 segundos."));
    EXPECT_FALSE(p.minas->Timer1Activo());
    EXPECT_FALSE(p.minas->Juego().Activo());
    // The tick goes on after the win: the clock shows the tick's time.
    EXPECT_EQ(p.registro.lineas.back(), "reloj 0:03");
}

// The desktop shows the game's own icon for its window, with its rounded corners transparent.
TEST(Minas, LaVentanaLlevaElIconoDelJuego) {
    Partida p;
    const platform::Bitmap* icono = p.host.Icon(p.minas->Window());
    ASSERT_NE(icono, nullptr);
    EXPECT_EQ(icono->Width(), 256);
    EXPECT_EQ(icono->Height(), 256);
    EXPECT_EQ(icono->Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(icono->Pixel(128, 128) >> 24, 255u);
}

TEST(Minas, LaCargaPreparaVentanaFuenteYTemporizador) {
    Partida p;
    EXPECT_EQ(p.minas->OuterSize(), (platform::Size{800, 600}));
    EXPECT_FALSE(p.minas->Juego().Activo());
    EXPECT_EQ(p.minas->Font().Size, 36.0f);
    EXPECT_FALSE(p.minas->Font().Name.empty());
    EXPECT_EQ(p.minas->Ruta().back(), '/');
    EXPECT_EQ(p.minas->Ruta(), platform::Application::ExecutableFolder() + "/");
    EXPECT_TRUE(p.minas->Timer2Activo());
    EXPECT_EQ(p.minas->Modelo().Columnas, 12);
    EXPECT_EQ(p.minas->Modelo().NumBuhos, 6);
}

TEST(Minas, ElBotonDeSalidaCierraLaVentanaYParaElReloj) {
    Partida p;
    p.Empezar();
    ASSERT_TRUE(p.minas->Timer1Activo());
    const auto ventana = p.minas->Window();
    p.host.PushEvent({platform::HostEvent::Kind::MouseMove, ventana, 0, 0, 57.0f, 47.0f});
    p.host.PushEvent({platform::HostEvent::Kind::MouseDown, ventana, 1, 0, 57.0f, 47.0f});
    p.app.DoEvents();
    EXPECT_FALSE(p.minas->Loaded());
    EXPECT_FALSE(p.minas->Timer1Activo());
}

// The exit button, lit by the pointer, goes back to its normal face and the default pointer when the
// pointer moves straight onto the board, which covers part of the button and hides the move from the
// window; the player sees the presented frame.
TEST(Minas, ElBotonDeSalidaSeApagaAlPasarAlTablero) {
    Partida p;
    p.Empezar();
    p.app.DoEvents();
    const auto ventana = p.minas->Window();
    const auto& sup = p.minas->Superficie();
    ASSERT_GT(sup.Left(), 57);
    ASSERT_LT(sup.Left(), 112); // the board covers the button's right part
    const platform::PicturePtr salir = support::ImagenesIncorporadas().Salir;
    // Which face the frame shows over the button's uncovered part: 0, 1, or -1 for neither.
    auto cara = [&] {
        const platform::Bitmap* cuadro = p.host.LastFrame(ventana);
        for (int c : {0, 1}) {
            bool igual = true;
            for (int y = 5; y < 5 + 83 && igual; ++y)
                for (int x = 0; x < sup.Left() && igual; ++x)
                    igual = cuadro->Pixel(x, y) == salir->bitmap->Pixel(c * 114 + x, y - 5);
            if (igual) return c;
        }
        return -1;
    };
    ASSERT_EQ(cara(), 0);
    p.host.PushEvent({platform::HostEvent::Kind::MouseMove, ventana, 0, 0, 57.0f, 47.0f});
    p.app.DoEvents();
    EXPECT_EQ(cara(), 1);
    EXPECT_EQ(p.host.Pointer(), platform::PointerShape::Custom);
    const float sobreTablero = static_cast<float>(sup.Left() + 5);
    p.host.PushEvent({platform::HostEvent::Kind::MouseMove, ventana, 0, 0, sobreTablero, 47.0f});
    p.app.DoEvents();
    EXPECT_EQ(cara(), 0);
    EXPECT_EQ(p.host.Pointer(), platform::PointerShape::Default);
    EXPECT_TRUE(p.minas->Loaded());
}

TEST(Minas, LaPerdidaAbreTodoYMuestraElTexto) {
    Partida p(TableroBuho);
    p.Empezar();
    p.Clic(2, 1, 1);   // a mark, gone once the game is lost
    p.Clic(1, 10, 10); // fire
    const Tablero& t = p.minas->Modelo();
    for (int16_t f = 1; f <= 10; ++f)
        for (int16_t c = 1; c <= 12; ++c) ASSERT_EQ(t.Estado(c, f), EstadoParcela::Descubierta);
    const auto& l = p.registro.lineas;
    const auto perdida = std::find(l.begin(), l.end(), "perdida");
    ASSERT_NE(perdida, l.end());
    EXPECT_EQ(*(perdida - 1), "sonido 5 espera");
    EXPECT_EQ(l.back(), "cerrado");
    EXPECT_TRUE(p.registro.Contiene("resultado ¡Qué pena! El fuego ha quemado el bosque."));
    EXPECT_FALSE(p.minas->Juego().Activo());
}

// The scenario runner's contract: a press that runs the random queue dry still leaves in the transcript
// what it did before, here the fuse it put out.
TEST(Minas, LaPulsacionSinAzarDejaDibujadoLoQueHizo) {
    apoyo::CarpetaDeFuentesPrivada();
    platform::HeadlessHost host(Partida::Marco());
    platform::Application app(host);
    escenario::ColaAzar azar({});
    escenario::RepartoFijo reparto(apoyo::ContenidoDe({"DF..........",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "............",
                                                       "...........O"}),
                                   Parcela{6, 5});
    escenario::ResultadoCerrado cerrado;
    apoyo::Registro registro;
    Minas minas({.azar = &azar, .reparto = &reparto, .resultado = &cerrado, .traza = &registro});
    minas.Show();
    minas.Timer2_Timer();
    auto clic = [&](int16_t col, int16_t fila) {
        const PuntoSuperficie c = Tablero::CentroDe({col, fila});
        minas.picTabla_MouseDown(1, 0, static_cast<float>(c.x), static_cast<float>(c.y));
        minas.picTabla_MouseUp(1, 0, static_cast<float>(c.x), static_cast<float>(c.y));
    };
    clic(1, 1);                                         // the fuse
    EXPECT_THROW(clic(12, 10), escenario::AzarAgotado); // the owl looks for the hidden fire
    ASSERT_GE(registro.lineas.size(), 2u);
    EXPECT_EQ(registro.lineas.back(), "ficha 1 1 1 0");
    EXPECT_EQ(registro.lineas[registro.lineas.size() - 2], "ficha 12 10 1 1") << "the pressed look";
}
