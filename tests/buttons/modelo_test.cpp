// The set's model: faces, adding and removing, scaling, the per-button properties and their failures.

#include <string>

#include "support/Errores.h"
#include "tests/buttons/Mesa.h"

namespace {

using mesa::kFondo;
using mesa::Mesa;
using mesa::Origen;

using Modelo = Mesa;

platform::Rect ZonaDe(const MultiBoton2& m, std::int16_t k) {
    platform::Rect r;
    m.TomarZonaBoton(k, r.left, r.top, r.right, r.bottom);
    return r;
}

TEST_F(Modelo, ErroresDeLaConfiguracion) {
    auto imagen = mesa::ImagenCodificada(300, 20);
    mb.Inicializar(form, 4, 6, imagen, "01");
    const auto zona = mb.Area();

    EXPECT_THROW(mb.Inicializar(form, 4, 6, imagen, ""), support::ErrorDivisionPorCero);
    mb.Inicializar(form, 4, 6, imagen, "01");
    // A digit past 3 fails when it is reached; the characters before it have taken effect.
    EXPECT_THROW(mb.Inicializar(form, 4, 6, imagen, "0142"), support::ErrorFueraDeRango);
    mb.AñadirBoton(0, 0, 10, 10, true, false);
    EXPECT_EQ(ColumnasDeCaras(1), (std::array<std::int32_t, 4>{0, 75, 0, 0}));

    // No picture: the former faces and zone stay in force. A character that is no digit names state 0.
    mb.Inicializar(form, 4, 6, imagen, "x1");
    mb.AñadirBoton(0, 0, 10, 10, true, false);
    EXPECT_EQ(ColumnasDeCaras(1), (std::array<std::int32_t, 4>{0, 150, 150, 0}));
    mb.Imagen(nullptr);
    EXPECT_EQ(mb.Imagen(), nullptr);
    mb.AñadirBotonUnico(true, false); // one pixel narrower than the face
    EXPECT_EQ(mb.Datos(1).Ancho, 150 - 1);
    EXPECT_EQ(mb.Area(), zona);
}

TEST_F(Modelo, InicializarReiniciaLoSuyoYGuardaElResto) {
    auto imagen = mesa::ImagenCodificada(200, 20);
    auto cursor = mesa::ImagenCodificada(8, 8);
    mb.Inicializar(form, 0, 0, imagen, "01");
    mb.AñadirBoton(0, 0, 10, 10, true, false, "", "eti");
    mb.PintarCompleto = mb.SoloUnoPulsado = mb.PintarTextoEncima = mb.Transparente = true;
    mb.Activo = false;
    mb.EstablecerClipping(30, 40);
    mb.Cursor(cursor);
    ASSERT_TRUE(mb.ConRecorte());

    mb.Inicializar(form, 3, 4, imagen, "01");
    EXPECT_EQ(mb.hWnd, static_cast<std::int32_t>(form.Window()));
    EXPECT_EQ(mb.Frm, &form);
    EXPECT_EQ(mb.NumBotones(), 0);
    EXPECT_FALSE(mb.PintarCompleto || mb.SoloUnoPulsado || mb.PintarTextoEncima);
    EXPECT_FALSE(mb.ConRecorte());
    EXPECT_FALSE(mb.ConEtiquetas());
    EXPECT_TRUE(mb.Activo);
    EXPECT_TRUE(mb.Transparente);
    EXPECT_EQ(mb.Cursor(), cursor);
}

TEST_F(Modelo, AñadirYQuitarBotones) {
    mb.Inicializar(form, 10, 20, mesa::ImagenCodificada(228, 84), "01");
    for (int i = 0; i < 255; ++i) mb.AñadirBoton(i, 0, i + 5, 7, true, false);
    EXPECT_THROW(mb.AñadirBoton(0, 0, 1, 1, true, false), support::ErrorDesbordamiento);
    EXPECT_EQ(mb.NumBotones(), 255);
    EXPECT_EQ(ZonaDe(mb, 255), (platform::Rect{10 + 254, 20, 10 + 259, 27}));

    mb.EliminarBotones();
    EXPECT_THROW(mb.AñadirBoton(-20000, 0, 20000, 5, true, false), support::ErrorDesbordamiento);
    EXPECT_THROW(mb.AñadirBoton(0, 40000, 5, 0, true, false), support::ErrorDesbordamiento);
    EXPECT_EQ(mb.NumBotones(), 0);
    // A removed button's record stays readable until the array is resized.
    EXPECT_EQ(ZonaDe(mb, 3), (platform::Rect{12, 20, 17, 27}));

    mb.AñadirBoton(1, 2, 3, 4, false, true);
    mb.AñadirBotonUnico(true, false);
    EXPECT_EQ(mb.NumBotones(), 1);
    EXPECT_EQ(ZonaDe(mb, 1), (platform::Rect{10, 20, 10 + 113, 20 + 83}));
    EXPECT_THROW(ZonaDe(mb, 2), support::ErrorFueraDeRango);
    EXPECT_THROW(ZonaDe(mb, 0), support::ErrorFueraDeRango);
}

TEST_F(Modelo, AjustarResolucionRedondeaAlPar) {
    mb.Inicializar(form, 0, 0, mesa::ImagenCodificada(200, 20), "01");
    mb.AñadirBoton(3, 5, 8, 10, true, false, "   1   1   9   1   1   9", ""); // 5 by 5
    mb.AñadirBoton(0, 0, 30000, 1, true, false);
    EXPECT_THROW(mb.AjustarResolucion(1.5f), support::ErrorDesbordamiento);
    // 4.5 and 7.5 go to the even neighbours; the outline is not scaled; the first button stays scaled.
    const DatosBoton& b = mb.Datos(1);
    EXPECT_EQ(b.Izquierda, 4);
    EXPECT_EQ(b.Arriba, 8);
    EXPECT_EQ(b.Ancho, 8);
    EXPECT_EQ(b.Alto, 8);
    EXPECT_EQ(b.Polilinea, "   1   1   9   1   1   9");
    EXPECT_EQ(mb.Area(), (platform::Rect{0, 0, 100, 20}));
}

// The per-button properties, with the repaints they cause.
TEST_F(Modelo, Propiedades) {
    auto imagen = mesa::ImagenCodificada(400, 30);
    mb.Inicializar(form, 0, 0, imagen, "0123");
    mb.AñadirBoton(0, 0, 20, 20, true, true);
    mb.AñadirBoton(20, 0, 40, 20, true, true);
    mb.AñadirBoton(40, 0, 60, 20, true, false);
    mb.AñadirBoton(60, 0, 80, 20, true, true);
    auto cara = [&](std::int16_t k) -> int {
        const platform::Xrgb p = Pixel(20 * (k - 1) + 10, 10);
        if (p == kFondo) return -1;
        return (Origen(p).first - (20 * (k - 1) + 10)) / 100;
    };

    // Out of range: false or empty, and setters do nothing.
    for (std::int16_t nb : {std::int16_t{0}, std::int16_t{5}, std::int16_t{-1}}) {
        mb.EstadoBoton(nb, true);
        mb.BotonActivo(nb, false);
        mb.BotonInvisible(nb, true);
        mb.BotonBloqueado(nb, true);
        mb.TextoEtiqueta(nb, "x");
        EXPECT_FALSE(mb.EstadoBoton(nb) || mb.BotonActivo(nb) || mb.BotonInvisible(nb) || mb.BotonBloqueado(nb));
        EXPECT_EQ(mb.TextoEtiqueta(nb), "");
    }
    EXPECT_FALSE(mb.ConEtiquetas());
    EXPECT_EQ(Cliente(), platform::Bitmap(Cliente().Width(), Cliente().Height(), kFondo));

    // Not two-state: never toggled.
    mb.EstadoBoton(3, true);
    EXPECT_FALSE(mb.EstadoBoton(3));
    EXPECT_EQ(cara(3), -1);

    EXPECT_EQ(mb.BotonPulsado(), 0);
    mb.EstadoBoton(2, true);
    mb.EstadoBoton(4, true);
    EXPECT_EQ(mb.BotonPulsado(), 2);
    EXPECT_EQ(cara(2), 2);
    EXPECT_EQ(cara(4), 2);

    // Only one: toggling 1 on lets 2 and 4 go, each repainted.
    mb.SoloUnoPulsado = true;
    Cliente().Fill(kFondo);
    mb.EstadoBoton(1, true);
    EXPECT_EQ(mb.BotonPulsado(), 1);
    EXPECT_EQ(cara(1), 2);
    EXPECT_EQ(cara(2), 0);
    EXPECT_EQ(cara(3), -1);
    EXPECT_EQ(cara(4), 0);

    // Disabled: the getter says false, the let is ignored, the face is the disabled one.
    PonerEstado(1, EstadoVisual::EstadoResaltado);
    mb.BotonActivo(1, true); // already enabled: nothing
    EXPECT_EQ(mb.Datos(1).EstadoVisual, EstadoVisual::EstadoResaltado);
    mb.BotonActivo(1, false);
    EXPECT_EQ(cara(1), 3);
    EXPECT_FALSE(mb.EstadoBoton(1));
    mb.EstadoBoton(1, false);
    EXPECT_TRUE(mb.Datos(1).Marcado);
    mb.BotonActivo(1, true);
    EXPECT_EQ(mb.Datos(1).EstadoVisual, EstadoVisual::EstadoNormal);
    EXPECT_EQ(cara(1), 2);

    // DesactivarTodos clears every toggle and repaints, leaving the states alone.
    mb.SoloUnoPulsado = false;
    mb.EstadoBoton(4, true);
    PonerEstado(4, EstadoVisual::EstadoResaltado);
    Cliente().Fill(kFondo);
    mb.DesactivarTodos();
    EXPECT_EQ(mb.BotonPulsado(), 0);
    EXPECT_EQ(cara(1), 0);
    EXPECT_EQ(cara(2), -1);
    EXPECT_EQ(cara(4), 1);

    mb.TextoEtiqueta(3, "");
    EXPECT_FALSE(mb.ConEtiquetas());
    mb.TextoEtiqueta(3, "Tres");
    EXPECT_TRUE(mb.ConEtiquetas());
    EXPECT_EQ(mb.TextoEtiqueta(3), "Tres");
    mb.BotonBloqueado(3, true);
    EXPECT_TRUE(mb.BotonBloqueado(3));
}

// With Transparente, hiding a button leaves its last picture on the window.
TEST_F(Modelo, OcultarTransparenteDejaLaUltimaImagen) {
    mb.Inicializar(form, 0, 0, mesa::ImagenCodificada(200, 30), "01");
    mb.AñadirBoton(0, 0, 20, 20, true, false);
    mb.Pintar();
    const platform::Bitmap antes = Cliente();
    mb.Transparente = true;
    mb.BotonInvisible(1, true);
    EXPECT_EQ(Cliente(), antes);
    EXPECT_TRUE(mb.BotonInvisible(1));
}

} // namespace
