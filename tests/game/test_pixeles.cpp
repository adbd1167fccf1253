// The presentation on the headless host: where the board sits, where tiles land, the grid's pixels and
// the clock's erase and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/drawing/DeviceContext.h"
#include "tests/apoyo/Fichas.h"
#include "tests/apoyo/Partida.h"
#include "tests/apoyo/Plataforma.h"

namespace {

using apoyo::MismaImagen;
using apoyo::MuestraFicha;
using apoyo::Partida;
using platform::Bitmap;
using platform::COLORREF;
constexpr COLORREF Rejilla{0x00A4D8D8};
constexpr COLORREF FondoTabla{0x00ADEFEF};
constexpr COLORREF Sombra{0x00B8E7E1};

} // namespace

struct CasoVentana {
    int marcoAncho, marcoAlto, clienteAncho, clienteAlto;
};

class Colocacion : public ::testing::TestWithParam<CasoVentana> {};

TEST_P(Colocacion, ElTableroQuedaEn91_36) {
    const CasoVentana c = GetParam();
    Partida p({}, {1'000'000, {1280, 1024}, c.marcoAncho, c.marcoAlto});
    ASSERT_EQ(p.minas->ScaleWidth(), c.clienteAncho);
    ASSERT_EQ(p.minas->ScaleHeight(), c.clienteAlto);
    EXPECT_FALSE(p.minas->Superficie().Visible());
    p.Empezar();
    const auto& sup = p.minas->Superficie();
    EXPECT_TRUE(sup.Visible());
    EXPECT_EQ(sup.Left(), 91);
    EXPECT_EQ(sup.Top(), 36);
    EXPECT_EQ(sup.Width(), 614);
    EXPECT_EQ(sup.Height(), 512);
    // In the composed frame the grid's top-left corner is at (91, 36) and the window shows around it.
    const Bitmap cuadro = apoyo::CuadroCompleto(*p.minas);
    EXPECT_EQ(cuadro.PixelColorref(91, 36), Rejilla);
    EXPECT_EQ(cuadro.PixelColorref(91 + 613, 36 + 511), FondoTabla);
    EXPECT_EQ(cuadro.Pixel(90, 36), p.Ventana().Pixel(90, 36));
}

INSTANTIATE_TEST_SUITE_P(Marcos, Colocacion,
                         ::testing::Values(CasoVentana{6, 28, 794, 572}, CasoVentana{5, 27, 795, 573}),
                         [](const auto& i) {
                             return "cliente" + std::to_string(i.param.clienteAncho) + "x" +
                                    std::to_string(i.param.clienteAlto);
                         });

TEST(Pixeles, FichasEnSuSitioYRejillaConSusExtremos) {
    Partida p({}, Partida::Marco(), {0.5f}, Parcela{1, 1}); // the hint on plot (1, 1)
    p.Empezar();
    const Bitmap& sup = p.Superficie();

    // Plot (1, 1) shows the hint, x 1 to 50; plot (2, 1) the covered forest from x 52; x 51 is grid.
    ASSERT_EQ(Tablero::IzquierdaDe(2), 52);
    ASSERT_EQ(Tablero::IzquierdaDe(12), 562);
    ASSERT_EQ(Tablero::ArribaDe(10), 460);
    EXPECT_TRUE(MuestraFicha(sup, {1, 1}, fichas::BosqueClaro));
    EXPECT_TRUE(MuestraFicha(sup, {2, 1}, fichas::Bosque));
    EXPECT_TRUE(MuestraFicha(sup, {12, 10}, fichas::Bosque));
    EXPECT_EQ(sup.PixelColorref(51, 25), Rejilla);
    EXPECT_EQ(sup.PixelColorref(25, 51), Rejilla);

    for (int y = 0; y < 510; ++y) {
        ASSERT_EQ(sup.PixelColorref(612, y), Rejilla) << "y " << y;
        ASSERT_EQ(sup.PixelColorref(0, y), Rejilla) << "y " << y;
    }
    for (int x = 0; x < 612; ++x) {
        ASSERT_EQ(sup.PixelColorref(x, 510), Rejilla) << "x " << x;
        ASSERT_EQ(sup.PixelColorref(x, 0), Rejilla) << "x " << x;
    }
    EXPECT_EQ(sup.PixelColorref(612, 510), FondoTabla); // end points are left out
    for (int y = 0; y < 512; ++y) ASSERT_EQ(sup.PixelColorref(613, y), FondoTabla) << "y " << y;
    for (int x = 0; x < 614; ++x) ASSERT_EQ(sup.PixelColorref(x, 511), FondoTabla) << "x " << x;

    // The first tick takes the hint away.
    p.minas->Timer1_Timer();
    EXPECT_TRUE(MuestraFicha(sup, {1, 1}, fichas::Bosque));
}

class Reloj : public ::testing::Test {
protected:
    void SetUp() override { p.Empezar(); }

    // The window's client area with the clock block smeared red, and a red frame just outside it.
    void Ensuciar() {
        auto& dc = p.minas->Hdc();
        dc.FillRect({715, 0, 794, 70}, COLORREF{0x000000FF});
    }
    Partida p;
};

TEST_F(Reloj, BorraExactamenteSuBloqueDe74x62) {
    Ensuciar();
    p.minas->PintarReloj(*p.minas, 65, false);
    const Bitmap& v = p.Ventana();
    const Bitmap& fondo = *p.minas->Picture()->bitmap;
    int conservados = 0;
    for (int y = 0; y < 70; ++y) {
        for (int x = 715; x < 794; ++x) {
            const bool dentro = x >= 720 && x <= 793 && y >= 3 && y <= 64;
            if (!dentro) {
                ASSERT_EQ(v.PixelColorref(x, y), COLORREF{0x000000FF}) << x << "," << y;
            } else {
                ASSERT_NE(v.PixelColorref(x, y), COLORREF{0x000000FF}) << x << "," << y;
                conservados += v.Pixel(x, y) == fondo.Pixel(x, y);
            }
        }
    }
    EXPECT_GT(conservados, 74 * 62 / 2); // most of the block is background, the rest glyphs
}

TEST_F(Reloj, UnTextoCortoNoDejaRastroDelLargo) {
    const Bitmap esperado = p.Ventana(); // the start of play drew 0:00 on the clean face
    ASSERT_EQ(p.registro.lineas.back(), "reloj 0:00");
    p.minas->PintarReloj(*p.minas, 5999, false);
    ASSERT_FALSE(p.Ventana() == esperado);
    p.minas->PintarReloj(*p.minas, 0, false);
    EXPECT_TRUE(MismaImagen(p.Ventana(), esperado, "reloj-corto"));
    EXPECT_EQ(p.registro.lineas.back(), "reloj 0:00");
}

TEST_F(Reloj, LaSombraVaAntesQueElNegro) {
    p.minas->PintarReloj(*p.minas, 528, false); // 8:48
    // Where the black copy's glyphs are solid the pixel is black, so the shadow lies beneath.
    auto negro = std::make_shared<Bitmap>(800, 80, 0x00FFFFFF);
    platform::DeviceContext dc(negro);
    dc.SelectFont(platform::CreateDeviceFont(p.minas->Font()));
    dc.SetBkMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(COLORREF{0});
    dc.TextOut(720, 3, "8:48");
    const Bitmap& v = p.Ventana();
    int solidos = 0, sombra = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 700; x < 794; ++x) {
            if (negro->Pixel(x, y) == 0) {
                ++solidos;
                ASSERT_EQ(v.PixelColorref(x, y), COLORREF{0}) << x << "," << y;
            }
            sombra += v.PixelColorref(x, y) == Sombra;
        }
    EXPECT_GT(solidos, 20);
    EXPECT_GT(sombra, 20);
    EXPECT_EQ(p.minas->ForeColor(), COLORREF{0}); // the text colour is left black
    const platform::Rect zona{720, 3, 793, 65};
    EXPECT_EQ(p.minas->Zona(), zona);
}

TEST_F(Reloj, UnValorNegativoNoDibujaNiBorra) {
    Ensuciar();
    const Bitmap antes = p.Ventana();
    const size_t lineas = p.registro.lineas.size();
    p.minas->PintarReloj(*p.minas, -1, false);
    EXPECT_TRUE(p.Ventana() == antes);
    EXPECT_EQ(p.registro.lineas.size(), lineas);
}

// From 10:00 on the time is wider than the 74x62 block. At every client size a window manager may leave,
// each time written leaves nothing of the one before, stays whole inside the window and the background's
// picture, and is not hidden under the board; times before 10:00 keep their place at (720, 3).
class RelojLargo : public ::testing::TestWithParam<CasoVentana> {};

TEST_P(RelojLargo, CadaHoraBorraLaAnteriorYCabeEnteraEnLaVentana) {
    const CasoVentana c = GetParam();
    Partida p({}, {1'000'000, {1280, 1024}, c.marcoAncho, c.marcoAlto});
    ASSERT_EQ(p.minas->ScaleWidth(), c.clienteAncho);
    ASSERT_EQ(p.minas->ScaleHeight(), c.clienteAlto);
    const Bitmap limpia = p.Ventana(); // the background before any time is written
    p.Empezar();
    const int fin = std::min(c.clienteAncho, p.minas->Picture()->bitmap->Width());
    platform::DeviceContext medida(std::make_shared<Bitmap>(1, 1));
    medida.SelectFont(platform::CreateDeviceFont(p.minas->Font()));

    for (const int16_t s : {599, 600, 5999, 4444, 1111, 65, 3599, 0}) {
        SCOPED_TRACE(s);
        p.minas->PintarReloj(*p.minas, s, false);
        char texto[16];
        std::snprintf(texto, sizeof texto, "%d:%02d", s / 60, s % 60);
        const int ancho = medida.GetTextExtent(texto).width + 4;
        const int x = std::min(720, fin - ancho);
        if (s < 600) {
            EXPECT_EQ(x, 720);
        }
        const platform::Rect huella = p.minas->Huella();
        EXPECT_EQ(huella.left, x);
        EXPECT_LE(huella.right, fin);

        const Bitmap& v = p.Ventana();
        const Bitmap cuadro = apoyo::CuadroCompleto(*p.minas);
        int tinta = 0;
        int ocultos[2] = {0, 0}; // in the first column of the time, and elsewhere
        for (int y = 0; y < 80; ++y)
            for (int px = 560; px < c.clienteAncho; ++px) {
                if (v.Pixel(px, y) == limpia.Pixel(px, y)) continue;
                ++tinta;
                const bool dentro = px >= huella.left && px < huella.right && y >= huella.top && y < huella.bottom;
                ASSERT_TRUE(dentro) << "trace at " << px << "," << y;
                ASSERT_LT(px, fin) << "beyond the window or the picture";
                if (cuadro.Pixel(px, y) != v.Pixel(px, y)) ++ocultos[px == huella.left ? 0 : 1];
            }
        EXPECT_GT(tinta, 200);
        // 10:00 and later take 90 columns, shadow included; a client 794 wide leaves 89 beside the board,
        // so there the board may hide the faint left edge of the first figure, and nothing more.
        EXPECT_EQ(ocultos[1], 0) << "figures hidden by the board";
        if (c.clienteAncho > 794) {
            EXPECT_EQ(ocultos[0], 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, RelojLargo,
                         ::testing::Values(CasoVentana{6, 28, 794, 572}, CasoVentana{2, 21, 798, 579},
                                           CasoVentana{0, 37, 800, 563}, CasoVentana{0, 0, 800, 600}),
                         [](const auto& i) {
                             return "cliente" + std::to_string(i.param.clienteAncho) + "x" +
                                    std::to_string(i.param.clienteAlto);
                         });

// The background holds for every place the centring gives the board, at every client size a window
// manager may leave: right around the board lies plain meadow (no rim or clearing painted for one place),
// the board's top right corner always lies over the clock's plate, the meadow's border shows whole on
// the left and the right, and the meadow runs on past the bottom edge.
class Alrededor : public ::testing::TestWithParam<CasoVentana> {};

TEST_P(Alrededor, ElFondoValeParaCadaSitioDelTablero) {
    const CasoVentana c = GetParam();
    Partida p({}, {1'000'000, {1280, 1024}, c.marcoAncho, c.marcoAlto});
    ASSERT_EQ(p.minas->ScaleWidth(), c.clienteAncho);
    ASSERT_EQ(p.minas->ScaleHeight(), c.clienteAlto);
    p.Empezar();
    const Bitmap cuadro = apoyo::CuadroCompleto(*p.minas);
    const Bitmap& fondo = *p.minas->Picture()->bitmap;
    const auto& sup = p.minas->Superficie();
    const int izq = sup.Left(), arr = sup.Top(), der = sup.Left() + sup.Width(), aba = sup.Top() + sup.Height();
    const int W = c.clienteAncho, H = c.clienteAlto;

    // Meadow: what the picture has, in the same row, in its middle column (always under the board).
    constexpr int anillo = 3;
    const auto placa = [](int x, int y) { return x >= 686 && y < 62; };
    int distintos = 0;
    for (int y = std::max(0, arr - anillo); y < std::min(H, aba + anillo); ++y)
        for (int x = std::max(0, izq - anillo); x < std::min(W, der + anillo); ++x) {
            const bool encima = x >= izq && x < der && y >= arr && y < aba;
            if (encima || placa(x, y)) continue;
            if (cuadro.Pixel(x, y) != fondo.Pixel(400, y) && ++distintos <= 5)
                ADD_FAILURE() << "beside the board at " << x << "," << y << " lies no plain meadow";
        }
    EXPECT_EQ(distintos, 0);

    // The plate lies both above and right of the board's top right corner, darker than the meadow.
    const auto verde = [](platform::Xrgb p) { return ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) + (p & 0xFF); };
    EXPECT_LT(verde(cuadro.Pixel(der, arr + 2)), verde(fondo.Pixel(400, arr + 2)) - 60);
    EXPECT_LT(verde(cuadro.Pixel(der - 8, arr - 2)), verde(fondo.Pixel(400, arr - 2)) - 60);

    // Left and right, half-way down: the window's colour, then the meadow's border, whole.
    const platform::Xrgb ventana = platform::ToXrgb(COLORREF{0x00E0FFFF}), borde = 0x79AD52;
    int claros = 0;
    while (cuadro.Pixel(claros, 300) == ventana) ++claros;
    EXPECT_EQ(claros, 5);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cuadro.Pixel(claros + k, 300), borde) << "left border";
    claros = 0;
    while (cuadro.Pixel(W - 1 - claros, 300) == ventana) ++claros;
    EXPECT_GE(claros, 2);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cuadro.Pixel(W - 1 - claros - k, 300), borde) << "right border";

    // The last row shown is meadow from border to border: no bottom edge, no strip of another colour.
    for (int x = 8; x < 789; ++x) {
        const platform::Xrgb v = cuadro.Pixel(x, H - 1);
        ASSERT_NE(v, ventana) << x;
        ASSERT_NE(v, borde) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Clientes, Alrededor,
                         ::testing::Values(CasoVentana{0, 0, 800, 600}, CasoVentana{2, 21, 798, 579},
                                           CasoVentana{0, 37, 800, 563}, CasoVentana{6, 40, 794, 560},
                                           CasoVentana{6, 28, 794, 572}, CasoVentana{4, 2, 796, 598}),
                         [](const auto& i) {
                             return "cliente" + std::to_string(i.param.clienteAncho) + "x" +
                                    std::to_string(i.param.clienteAlto);
                         });

// What the host shows is built only from the parts that each presentation says changed: after a game's
// worth of partial presentations it must still be exactly the composed frame, and a clock tick must
// present the clock and nothing of the board.
namespace {

platform::Rect Union(const std::vector<platform::Rect>& rects) {
    platform::Rect u = rects.front();
    for (const auto& r : rects)
        u = {
            std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    return u;
}

} // namespace

TEST(Presentacion, LoMostradoPorPartesEsSiempreElCuadroEntero) {
    // The owl at (1, 1) points at the fire at (12, 10); the dynamite at (3, 1) burns its fuse.
    Partida p({"O.D.........",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "............",
               "...........F"});
    p.Empezar();
    const platform::WindowId ventana = p.minas->Window();
    auto comprobar = [&](const std::string& paso) {
        p.app.PresentDirty();
        const Bitmap* mostrado = p.host.LastFrame(ventana);
        ASSERT_NE(mostrado, nullptr);
        const Bitmap esperado = apoyo::CuadroCompleto(*p.minas);
        EXPECT_TRUE(MismaImagen(*mostrado, esperado, "presentacion-" + paso)) << "tras " << paso;
    };
    comprobar("el comienzo");
    p.minas->Timer1_Timer();
    comprobar("el primer tic");
    p.Clic(2, 6, 6);
    comprobar("una marca");
    p.Clic(1, 1, 1);
    comprobar("el búho");
    p.minas->Timer1_Timer();
    p.minas->Timer1_Timer();
    comprobar("la pista del búho");
    p.Clic(1, 3, 1);
    p.minas->Timer1_Timer();
    comprobar("la mecha");
    p.minas->picTabla_MouseDown(1, 0, 300, 300);
    comprobar("una pulsación");
    p.minas->picTabla_MouseUp(1, 0, 5, 5);
    comprobar("una suelta en otra parcela");
}

TEST(Presentacion, UnTicPresentaElRelojYNadaDelTablero) {
    Partida p;
    p.Empezar();
    p.minas->Timer1_Timer(); // the first tick also takes the hint away
    p.app.PresentDirty();
    const platform::WindowId ventana = p.minas->Window();
    const int antes = p.host.FrameCount(ventana);
    p.minas->Timer1_Timer();
    p.app.PresentDirty();
    ASSERT_EQ(p.host.FrameCount(ventana), antes + 1);
    const auto* partes = p.host.LastChanges(ventana);
    ASSERT_NE(partes, nullptr);
    ASSERT_FALSE(partes->empty());
    const platform::Rect u = Union(*partes);
    const platform::Rect& reloj = p.minas->Zona();
    EXPECT_LE(u.left, reloj.left);
    EXPECT_LE(u.top, reloj.top);
    EXPECT_GE(u.right, reloj.right);
    EXPECT_GE(u.bottom, reloj.bottom);
    const auto& tabla = p.minas->Superficie();
    EXPECT_TRUE(u.bottom <= tabla.Top() || u.left >= tabla.Left() + tabla.Width())
        << "the tick presented (" << u.left << ", " << u.top << ")-(" << u.right << ", " << u.bottom << ")";
    EXPECT_LT((u.right - u.left) * (u.bottom - u.top), 100 * 100);
}

TEST(Presentacion, UnaExposicionPresentaLaVentanaEntera) {
    Partida p;
    p.Empezar();
    p.minas->Timer1_Timer();
    p.app.PresentDirty();
    const platform::WindowId ventana = p.minas->Window();
    p.host.PushEvent({platform::HostEvent::Kind::Expose, ventana});
    p.app.DoEvents();
    const auto* partes = p.host.LastChanges(ventana);
    ASSERT_NE(partes, nullptr);
    ASSERT_EQ(partes->size(), 1u);
    EXPECT_EQ(partes->front(), (platform::Rect{0, 0, p.minas->ScaleWidth(), p.minas->ScaleHeight()}));
    EXPECT_TRUE(*p.host.LastFrame(ventana) == apoyo::CuadroCompleto(*p.minas));
}
