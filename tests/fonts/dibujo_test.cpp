// An installed font is used at once: text drawn on a window of the headless host in the installed face
// differs from the same text in the fallback face, and after the removal the fallback is back.

#include <string>

#include "Entorno.h"
#include "platform/drawing/Bitmap.h"
#include "platform/forms/Form.h"
#include "tests/apoyo/Plataforma.h"

namespace prueba {
namespace {

using DibujoTest = FuentesTest;

// Holds its own copy of the pixels, so a drawing can be compared after its window is gone.
struct Dibujo {
    platform::Bitmap pixeles;
    std::string fichero; // the face file the window's font resolved to
};

// Draws the sample in the font of entry Id 1 on a new window. Every call sets the font afresh, so
// the result reflects what is installed at that moment.
Dibujo Dibujar(const GestorFuentes& gestor) {
    platform::Form ventana;
    // White, because PixelesDeTinta counts whatever is not white.
    ventana.SetBackColor(platform::COLORREF{0x00FFFFFF});
    ventana.SetOuterSize(360, 80);
    ventana.Load();
    gestor.EstablecerFuenteForm(ventana, 1, 28);
    platform::DeviceContext& dc = ventana.Hdc();
    dc.TextOut(4, 4, "Murcielago veloz");
    // Copied before Unload, while the window and its context are still in use.
    Dibujo dibujo{*ventana.ClientBitmap(), platform::FileOf(*dc.CurrentFont())};
    ventana.Unload();
    return dibujo;
}

int PixelesDeTinta(const platform::Bitmap& b) {
    int n = 0;
    // The mask drops the top byte, which is not colour. Partly shaded edge pixels count as ink
    // too.
    for (const platform::Xrgb p : b.Pixels()) n += (p & 0x00FFFFFFu) != 0x00FFFFFFu;
    return n;
}

// Must be called after the comparisons, as it writes the two images just when the current test has
// already failed.
void GuardarSiFalla(const Dibujo& antes, const Dibujo& despues) {
    if (!::testing::Test::HasFailure()) return;
    const std::string base = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    apoyo::EscribirPpm(antes.pixeles, base + ".respaldo.ppm");
    apoyo::EscribirPpm(despues.pixeles, base + ".instalada.ppm");
}

TEST_F(DibujoTest, ElTextoSeDibujaEnLaFuenteInstaladaYVuelveAlRespaldoAlQuitarla) {
    const Mundo& mundo = MundoDePrueba();
    // Without a real font that the tests' configuration does not know, there is nothing to
    // compare.
    if (mundo.fuenteReal.empty()) GTEST_SKIP() << mundo.porQueNoHayFuente;
    const std::string nombre = fs::path(mundo.fuenteReal).filename().string();
    fs::copy_file(mundo.fuenteReal, Origen() / nombre);
    GestorObservado gestor;
    gestor.Ruta = Ruta();
    gestor.AñadirFuente(1, mundo.familiaReal, nombre);

    const Dibujo respaldo = Dibujar(gestor);
    EXPECT_NE(respaldo.fichero, (Sistema() / nombre).string());
    // A blank drawing would make the later pixel comparisons meaningless.
    EXPECT_GT(PixelesDeTinta(respaldo.pixeles), 100);

    gestor.CargarFuentes();
    // Fatal, since drawing again proves nothing if the installation did not happen.
    ASSERT_TRUE(fs::exists(Sistema() / nombre));
    ASSERT_TRUE(fs::exists(Sistema() / "fnt011.fot"));
    const Dibujo instalada = Dibujar(gestor);
    EXPECT_EQ(instalada.fichero, (Sistema() / nombre).string());
    EXPECT_GT(PixelesDeTinta(instalada.pixeles), 100);
    EXPECT_NE(instalada.pixeles, respaldo.pixeles);
    GuardarSiFalla(respaldo, instalada);

    gestor.BorrarFuentes();
    EXPECT_FALSE(fs::exists(Sistema() / nombre));
    EXPECT_FALSE(fs::exists(Sistema() / "fnt011.fot"));
    const Dibujo quitada = Dibujar(gestor);
    EXPECT_EQ(quitada.fichero, respaldo.fichero);
    // Same face, text and size as the first drawing, so the pixels must match exactly.
    EXPECT_EQ(quitada.pixeles, respaldo.pixeles);
}

} // namespace
} // namespace prueba
