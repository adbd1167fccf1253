// What the button set leaves on its host window, read back pixel by pixel.

#include <memory>
#include <string>
#include <vector>

#include "support/Errores.h"
#include "tests/buttons/Mesa.h"

namespace {

using apoyo::MismaImagen;
using mesa::Codigo;
using mesa::kFondo;
using mesa::Mesa;
using mesa::Origen;

using Pintura = Mesa;

struct CasoCaras {
    const char* nombre;
    const char* config;
    std::int32_t anchoImagen;
    std::int32_t anchoCara;
    std::array<std::int16_t, 4> desp; // face column of states 0..3
};

void PrintTo(const CasoCaras& c, std::ostream* os) { *os << c.nombre; }

class CarasPorEstado : public Mesa, public ::testing::WithParamInterface<CasoCaras> {};

// A button as large as a face shows, in each state, exactly the columns of that state's face.
TEST_P(CarasPorEstado, CadaEstadoCopiaSuCara) {
    const CasoCaras& c = GetParam();
    auto imagen = mesa::ImagenCodificada(c.anchoImagen, 40);
    mb.Inicializar(form, 7, 11, imagen, c.config);
    // One face's rectangle: anchoCara by the picture's 40 rows.
    ASSERT_EQ(mb.Area(), (platform::Rect{7, 11, 7 + c.anchoCara, 51}));
    mb.AñadirBoton(0, 0, c.anchoCara, 40, true, false);

    for (std::int16_t s = 0; s <= 3; ++s) {
        Cliente().Fill(kFondo);
        PonerEstado(1, static_cast<EstadoVisual>(s));
        mb.Pintar();

        platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
        Copiar(esperada, *imagen, 7, 11, c.anchoCara, 40, c.desp[static_cast<std::size_t>(s)], 0);
        EXPECT_TRUE(MismaImagen(Cliente(), esperada, std::string("caras_") + c.nombre + "_" + std::to_string(s)))
            << "state " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Configuraciones, CarasPorEstado,
                         ::testing::Values(CasoCaras{"01", "01", 228, 114, {0, 114, 114, 0}},
                                           // the last 3 columns of the picture belong to no face
                                           CasoCaras{"0123", "0123", 403, 100, {0, 100, 200, 300}},
                                           CasoCaras{"10", "10", 228, 114, {114, 0, 0, 0}},
                                           CasoCaras{"0_sin_resaltado", "02", 200, 100, {0, 100, 100, 0}},
                                           CasoCaras{"repetido", "0101", 400, 100, {200, 300, 300, 0}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A two-state button that is toggled on shows the pressed face in every state but disabled.
TEST_F(Pintura, DobleEstadoMarcadoMuestraCaraHundida) {
    auto imagen = mesa::ImagenCodificada(400, 30);
    mb.Inicializar(form, 0, 0, imagen, "0123");
    mb.AñadirBoton(10, 5, 60, 25, true, true);
    mb.EstadoBoton(1, true);

    const std::int32_t caraEsperada[] = {2, 2, 2, 3};
    for (std::int16_t s = 0; s <= 3; ++s) {
        PonerEstado(1, static_cast<EstadoVisual>(s));
        mb.Pintar();
        const auto [x, y] = Origen(Pixel(10 + 20, 5 + 7));
        EXPECT_EQ(x, caraEsperada[s] * 100 + 10 + 20) << "state " << s;
        EXPECT_EQ(y, 5 + 7);
    }

    // Untoggled, the button is back to its own state's face.
    PonerEstado(1, EstadoVisual::EstadoResaltado);
    mb.EstadoBoton(1, false); // repaints
    EXPECT_EQ(Origen(Pixel(30, 12)).first, 100 + 30);
}

// The single button is one pixel narrower and lower than its face: the last column and row stay as they were.
TEST_F(Pintura, BotonUnicoDejaUltimaColumnaYFila) {
    auto imagen = mesa::ImagenCodificada(228, 84);
    mb.Inicializar(form, 0, 5, imagen, "01");
    mb.AñadirBoton(1, 1, 5, 5, true, false);
    mb.AñadirBotonUnico(true, false, "", "");
    ASSERT_EQ(mb.NumBotones(), 1);
    mb.Pintar();

    platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(esperada, *imagen, 0, 5, 113, 83, 0, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "boton_unico"));
    EXPECT_EQ(Pixel(113, 5), kFondo);
    EXPECT_EQ(Pixel(0, 5 + 83), kFondo);
}

// A polygon button: the pixels of its rectangle outside the polygon keep what the window showed.
TEST_F(Pintura, PoligonoNoTocaFueraDelContorno) {
    auto imagen = mesa::ImagenCodificada(200, 100);
    mb.Inicializar(form, 20, 10, imagen, "01");
    // A triangle over the face's rectangle 0..99 x 0..99; the fields use blanks, leading zeros and hex.
    const std::string triangulo = "   0   0"
                                  "0100   0"
                                  "&H00  99";
    mb.AñadirBoton(0, 0, 100, 100, true, false, triangulo, "");
    mb.Pintar();

    const auto poligono = platform::Region::Polygon(std::vector<platform::Point>{{20, 10}, {120, 10}, {20, 109}});
    platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
    for (std::int32_t y = 10; y < 110; ++y) {
        for (std::int32_t x = 20; x < 120; ++x) {
            if (poligono.Contains(x, y)) esperada.SetPixel(x, y, Codigo(x - 20, y - 10));
        }
    }
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "poligono"));
    EXPECT_EQ(Pixel(110, 100), kFondo); // inside the rectangle, outside the triangle
    EXPECT_EQ(Pixel(22, 12), Codigo(2, 2));
}

// A polygon button leaves the painter's context unclipped: a later button outside the outline, in the
// same repaint, is drawn whole.
TEST_F(Pintura, PoligonoNoRecortaLosBotonesSiguientes) {
    auto imagen = mesa::ImagenCodificada(200, 100);
    mb.Inicializar(form, 0, 0, imagen, "01");
    mb.AñadirBoton(0, 0, 100, 100, true, false, "   0   0  50   0   0  50", "");
    mb.AñadirBoton(60, 60, 90, 90, true, false);
    mb.Pintar();
    const auto triangulo = platform::Region::Polygon(std::vector<platform::Point>{{0, 0}, {50, 0}, {0, 50}});
    platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            if (triangulo.Contains(x, y)) esperada.SetPixel(x, y, Codigo(x, y));
    Copiar(esperada, *imagen, 60, 60, 30, 30, 60, 60);
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "poligono_y_rectangulo"));
}

// An outline shorter than three points clips nothing: the whole rectangle is drawn (and the pointer never
// hits it).
TEST_F(Pintura, ContornoCortoPintaTodoElRectangulo) {
    auto imagen = mesa::ImagenCodificada(200, 100);
    mb.Inicializar(form, 0, 0, imagen, "01");
    mb.AñadirBoton(0, 0, 50, 50, true, false, "   0   0  50   0   0  5", "");
    mb.Pintar();
    platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(esperada, *imagen, 0, 0, 50, 50, 0, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "contorno_corto"));
    EXPECT_EQ(mb.BotonCoordenadas(10, 10), 0);
}

// PintarCompleto lays the whole normal face first, so a hidden button's area shows the normal face; without
// it only the visible buttons' rectangles are drawn.
TEST_F(Pintura, PintarCompletoCubreLaZona) {
    auto imagen = mesa::ImagenCodificada(300, 60);
    mb.Inicializar(form, 5, 5, imagen, "012");
    mb.AñadirBoton(0, 0, 40, 30, true, false);
    mb.AñadirBoton(50, 10, 90, 50, true, false);
    PonerEstado(1, EstadoVisual::EstadoHundido);
    mb.BotonInvisible(2, true); // repaints the whole set once
    Cliente().Fill(kFondo);

    mb.Pintar();
    platform::Bitmap soloBotones(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(soloBotones, *imagen, 5, 5, 40, 30, 200, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), soloBotones, "sin_pintar_completo"));

    Cliente().Fill(kFondo);
    mb.PintarCompleto = true;
    mb.Pintar();
    platform::Bitmap completa(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(completa, *imagen, 5, 5, 100, 60, 0, 0);
    Copiar(completa, *imagen, 5, 5, 40, 30, 200, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), completa, "pintar_completo"));
}

// Hiding a button repaints the set over the normal face once, then leaves PintarCompleto as it was.
TEST_F(Pintura, OcultarBotonLoCubreConLaCaraNormal) {
    auto imagen = mesa::ImagenCodificada(200, 50);
    mb.Inicializar(form, 0, 0, imagen, "01");
    mb.AñadirBoton(0, 0, 40, 30, true, false);
    PonerEstado(1, EstadoVisual::EstadoResaltado);
    mb.Pintar();
    EXPECT_EQ(Origen(Pixel(10, 10)).first, 110);

    mb.BotonInvisible(1, true);
    EXPECT_FALSE(mb.PintarCompleto);
    platform::Bitmap esperada(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(esperada, *imagen, 0, 0, 100, 50, 0, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "ocultar"));

    Cliente().Fill(kFondo);
    mb.BotonInvisible(1, false);
    platform::Bitmap mostrada(Cliente().Width(), Cliente().Height(), kFondo);
    Copiar(mostrada, *imagen, 0, 0, 40, 30, 100, 0);
    EXPECT_TRUE(MismaImagen(Cliente(), mostrada, "mostrar"));
}

// Labels: drawn in the window context's own font and colour, centred on one line in the button's rectangle.
// The expected image is the same text drawn straight through a window context on the same background.
class Etiquetas : public Mesa {
protected:
    platform::Bitmap LoMismoAMano(const platform::Bitmap& antes, const platform::Rect& rect, const std::string& texto) {
        const platform::Bitmap pintado = Cliente();
        Cliente() = antes;
        {
            auto dc = form.GetDC();
            dc.DrawText(texto, rect, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        }
        platform::Bitmap esperada = Cliente();
        Cliente() = pintado;
        return esperada;
    }
};

TEST_F(Etiquetas, TransparenteSoloPintaLasEtiquetas) {
    auto imagen = mesa::ImagenCodificada(300, 60);
    form.SetForeColor(platform::COLORREF{0x00000000});
    mb.Inicializar(form, 10, 10, imagen, "01");
    mb.Transparente = true;
    mb.PintarTextoEncima = true;
    mb.PintarCompleto = true; // no face either way
    mb.AñadirBoton(0, 0, 140, 40, true, false, "", "Salir");
    mb.AñadirBoton(140, 0, 150, 40, true, false);

    const platform::Bitmap antes = Cliente();
    mb.Pintar();
    EXPECT_NE(Cliente(), antes) << "the label was not drawn";
    EXPECT_TRUE(MismaImagen(Cliente(), LoMismoAMano(antes, {10, 10, 150, 50}, "Salir"), "transparente_etiqueta"));
}

TEST_F(Etiquetas, TransparenteSinEtiquetasNoPintaNada) {
    auto imagen = mesa::ImagenCodificada(300, 60);
    mb.Inicializar(form, 10, 10, imagen, "01");
    mb.Transparente = true;
    mb.PintarTextoEncima = true;
    mb.PintarCompleto = true;
    mb.AñadirBoton(0, 0, 140, 40, true, false);
    const platform::Bitmap antes = Cliente();
    mb.Pintar();
    EXPECT_TRUE(MismaImagen(Cliente(), antes, "transparente_sin_etiquetas"));

    // Without PintarTextoEncima a label is not drawn either.
    mb.TextoEtiqueta(1, "Salir");
    mb.PintarTextoEncima = false;
    mb.Pintar();
    EXPECT_TRUE(MismaImagen(Cliente(), antes, "transparente_sin_texto_encima"));
}

TEST_F(Etiquetas, EtiquetaSobreLaCaraYRecortadaAlPoligono) {
    auto imagen = mesa::ImagenCodificada(300, 60);
    mb.Inicializar(form, 0, 0, imagen, "01");
    mb.PintarTextoEncima = true;
    // An outline that leaves the right half of the label's rectangle out.
    mb.AñadirBoton(0, 0, 150, 60, true, false, "   0   0  75   0  75  60   0  60", "WWWWWWWWWWWW");
    const platform::Bitmap antes = Cliente();
    mb.Pintar();

    platform::Bitmap conCara = antes;
    Copiar(conCara, *imagen, 0, 0, 75, 60, 0, 0);
    platform::Bitmap esperada = LoMismoAMano(conCara, {0, 0, 150, 60}, "WWWWWWWWWWWW");
    for (std::int32_t y = 0; y < 60; ++y) {
        for (std::int32_t x = 75; x < 150; ++x) esperada.SetPixel(x, y, kFondo);
    }
    EXPECT_TRUE(MismaImagen(Cliente(), esperada, "etiqueta_poligono"));
    EXPECT_NE(Cliente(), conCara) << "the label was not drawn";
}

// Failures of the painter and where painting is skipped.
TEST_F(Pintura, SinImagenFallaYSinVentanaNoPinta) {
    mb.Inicializar(form, 0, 0, nullptr, "01");
    mb.AñadirBoton(0, 0, 10, 10, true, false);
    EXPECT_THROW(mb.Pintar(), support::ErrorObjetoNoExiste);
    mb.Transparente = true;
    EXPECT_NO_THROW(mb.Pintar());

    MultiBoton2 suelto; // never bound: hWnd 0
    suelto.AñadirBoton(0, 0, 10, 10, true, false);
    EXPECT_NO_THROW(suelto.Pintar());

    auto imagen = mesa::ImagenCodificada(100, 20);
    MultiBoton2 apagado;
    apagado.Inicializar(form, 0, 0, imagen, "01");
    apagado.AñadirBoton(0, 0, 10, 10, true, false);
    apagado.Activo = false;
    apagado.Pintar();
    apagado.hWnd = -1;
    apagado.Activo = true;
    apagado.Pintar();
    EXPECT_EQ(Cliente(), platform::Bitmap(Cliente().Width(), Cliente().Height(), kFondo));
}

// A set that outlives its host window draws nothing more (checked for stray accesses in the asan preset).
TEST_F(Pintura, VentanaDestruidaNoSePinta) {
    MultiBoton2 conjunto;
    auto ventana = std::make_unique<platform::Form>();
    ventana->SetOuterSize(100, 100);
    ventana->Load();
    conjunto.Inicializar(*ventana, 0, 0, mesa::ImagenCodificada(100, 20), "01");
    conjunto.AñadirBoton(0, 0, 20, 20, true, false);
    ventana.reset();
    EXPECT_NO_THROW(conjunto.Pintar());
    EXPECT_EQ(conjunto.ActuarControl(5, 5, true), 1);
    conjunto.BotonActivo(1, false);
    conjunto.Imagen(mesa::ImagenCodificada(60, 20));
}

} // namespace
