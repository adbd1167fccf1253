// The platform's font resource files and their registration as application fonts.

#include "Entorno.h"
#include "platform/drawing/FontSystem.h"

namespace prueba {
namespace {

namespace pf = platform::fonts;

using RecursosTest = FuentesTest;

TEST_F(RecursosTest, UnRecursoNombraSuFicheroYNuncaSeReemplaza) {
    fs::create_directories(Sistema());
    Escribir(Sistema() / "A.TTF", "a");
    EXPECT_TRUE(pf::CreateScalableFontResource(Sistema() / "r.fot", Sistema() / "A.TTF"));
    // The resource is plain text: a header line, then the full path of the font. It points at the
    // font and holds none of its data, and A.TTF containing just "a" shows that creation does not
    // check the font's contents.
    EXPECT_EQ(Leer(Sistema() / "r.fot"), "ASCUERA-FOT 1\n" + (Sistema() / "A.TTF").string() + "\n");

    Escribir(Sistema() / "B.TTF", "b");
    // An existing target is refused even for a valid font; reading r.fot again proves the first
    // path survived.
    EXPECT_FALSE(pf::CreateScalableFontResource(Sistema() / "r.fot", Sistema() / "B.TTF"));
    EXPECT_EQ(Leer(Sistema() / "r.fot"), "ASCUERA-FOT 1\n" + (Sistema() / "A.TTF").string() + "\n");

    // A missing font and a folder in place of a font are both refused, and neither may leave a
    // resource file behind.
    EXPECT_FALSE(pf::CreateScalableFontResource(Sistema() / "s.fot", Sistema() / "FALTA.TTF"));
    EXPECT_FALSE(pf::CreateScalableFontResource(Sistema() / "t.fot", Sistema()));
    EXPECT_FALSE(fs::exists(Sistema() / "s.fot"));
    EXPECT_FALSE(fs::exists(Sistema() / "t.fot"));
}

TEST_F(RecursosTest, SoloSeRegistraUnRecursoQueNombraUnaFuente) {
    fs::create_directories(Sistema());
    Escribir(Sistema() / "NOFUENTE.TTF", "esto no es una fuente");
    ASSERT_TRUE(pf::CreateScalableFontResource(Sistema() / "n.fot", Sistema() / "NOFUENTE.TTF"));
    // Creation accepted this text file; registration is the step that looks inside it, and it
    // reports zero fonts added.
    EXPECT_EQ(pf::AddFontResource(Sistema() / "n.fot"), 0);
    Escribir(Sistema() / "x.fot", "cualquier cosa\n");
    EXPECT_EQ(pf::AddFontResource(Sistema() / "x.fot"), 0);
    EXPECT_EQ(pf::AddFontResource(Sistema() / "falta.fot"), 0);
    // The failed add left no registration, so there is nothing to remove.
    EXPECT_FALSE(pf::RemoveFontResource(Sistema() / "n.fot"));
}

// A resource added twice stays until it has been removed twice.
TEST_F(RecursosTest, UnaFuenteRegistradaSeEncuentraPorSuNombreHastaQueSeQuita) {
    const Mundo& mundo = MundoDePrueba();
    if (mundo.fuenteReal.empty()) GTEST_SKIP() << mundo.porQueNoHayFuente;
    fs::create_directories(Sistema());
    const fs::path copia = Sistema() / "REAL.OTF";
    fs::copy_file(mundo.fuenteReal, copia);
    const fs::path recurso = Sistema() / "real.fot";
    ASSERT_TRUE(pf::CreateScalableFontResource(recurso, copia));

    // Precondition: if the family already resolved to the copy, the later matches would prove
    // nothing about registration.
    ASSERT_NE(pf::ResolveFaceFile(mundo.familiaReal, false, false), copia.string());
    EXPECT_GE(pf::AddFontResource(recurso), 1);
    EXPECT_GE(pf::AddFontResource(recurso), 1);
    pf::BroadcastFontChange();
    EXPECT_EQ(pf::ResolveFaceFile(mundo.familiaReal, false, false), copia.string());

    EXPECT_TRUE(pf::RemoveFontResource(recurso));
    pf::BroadcastFontChange();
    // Two adds less one removal leave one registration, so the copy is still found.
    EXPECT_EQ(pf::ResolveFaceFile(mundo.familiaReal, false, false), copia.string());
    EXPECT_TRUE(pf::RemoveFontResource(recurso));
    pf::BroadcastFontChange();
    EXPECT_NE(pf::ResolveFaceFile(mundo.familiaReal, false, false), copia.string());
    EXPECT_FALSE(pf::RemoveFontResource(recurso));
}

} // namespace
} // namespace prueba
