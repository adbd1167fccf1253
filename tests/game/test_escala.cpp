// The game on a desktop that draws at an integer scale: it draws exactly what it draws at scale 1, the
// screen shows every pixel of it as a square of the scale, and a position anywhere in such a square
// reaches the pixel it shows.

#include <gtest/gtest.h>

#include "tests/apoyo/Partida.h"

using apoyo::Partida;
using platform::Bitmap;
using platform::HostEvent;

namespace {

platform::HeadlessOptions AEscala(int escala) {
    platform::HeadlessOptions o = Partida::Marco();
    o.screen = {1280 * escala, 1024 * escala};
    o.scale = escala;
    return o;
}

// Presses and releases at a screen position of the main window, then lets the game handle them.
void ClicEnPantalla(Partida& p, std::int16_t boton, float x, float y) {
    p.host.PushEvent({HostEvent::Kind::MouseDown, p.minas->Window(), boton, 0, x, y});
    p.host.PushEvent({HostEvent::Kind::MouseUp, p.minas->Window(), boton, 0, x, y});
    p.app.DoEvents();
}

const std::vector<std::string> kTablero = {"F...........",
                                           "............",
                                           "......D.....",
                                           "............",
                                           "............",
                                           "............",
                                           "............",
                                           "............",
                                           "............",
                                           "...........O"};

} // namespace

// Plots (6, 5) and (2, 1) with the primary button, (1, 1) marked with the secondary one, each at a client
// position inside the board (which lies at (91, 36)).
struct Clic {
    std::int16_t boton;
    int x, y;
};
const Clic kClics[] = {{1, 91 + 5 * 51 + 26, 36 + 4 * 51 + 26}, {1, 91 + 51 + 3, 36 + 49}, {2, 91 + 50, 36 + 1}};

struct Jugada {
    std::vector<std::string> lineas;
    Bitmap cuadro, pantalla;
    std::int32_t ancho = 0, alto = 0;
};

// The clicks land on the last screen pixel of each square, the farthest from the pixel's own origin.
Jugada Jugar(int escala) {
    Partida p(kTablero, AEscala(escala));
    Jugada j;
    j.ancho = p.minas->ScaleWidth();
    j.alto = p.minas->ScaleHeight();
    p.Empezar();
    for (const Clic& c : kClics) {
        ClicEnPantalla(
            p, c.boton, static_cast<float>(c.x * escala + escala - 1), static_cast<float>(c.y * escala + escala - 1));
    }
    j.lineas = p.registro.lineas;
    j.cuadro = *p.host.LastFrame(p.minas->Window());
    j.pantalla = *p.host.LastScreenFrame(p.minas->Window());
    return j;
}

TEST(Escala, CadaPixelEsUnCuadradoYCadaPuntoDelCuadradoLlegaAlPixel) {
    const Jugada base = Jugar(1);
    ASSERT_GT(base.lineas.size(), 3u);
    for (int escala : {2, 3}) {
        SCOPED_TRACE("escala " + std::to_string(escala));
        const Jugada j = Jugar(escala);
        EXPECT_EQ(j.ancho, base.ancho) << "the client area is the program's";
        EXPECT_EQ(j.alto, base.alto);
        EXPECT_EQ(j.lineas, base.lineas);
        ASSERT_EQ(j.cuadro, base.cuadro) << "the game draws at its own size whatever the scale";
        ASSERT_EQ(j.pantalla.Width(), base.cuadro.Width() * escala);
        ASSERT_EQ(j.pantalla.Height(), base.cuadro.Height() * escala);
        int distintos = 0;
        for (int y = 0; y < j.pantalla.Height(); ++y)
            for (int x = 0; x < j.pantalla.Width(); ++x)
                if (j.pantalla.Pixel(x, y) != base.cuadro.Pixel(x / escala, y / escala)) ++distintos;
        EXPECT_EQ(distintos, 0);
    }
}

TEST(Escala, AEscala1LaPantallaEsElCuadro) {
    Partida p(kTablero, AEscala(1));
    p.Empezar();
    EXPECT_EQ(p.host.LastScreenFrame(p.minas->Window()), p.host.LastFrame(p.minas->Window()));
}
