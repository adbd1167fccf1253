// The display font that the build places beside the executables: the file the game installs, the family
// the platform maps the game's face name to, every character the game writes, and the licence beside it.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path carpeta = ASCUERA_BUILD_DIR;

// Every character of the clock, of both result texts, and the rest of Spanish.
const char32_t* const textos[] = {
    U"0123456789:",
    U"Muy bien, lo has conseguido en 12 minutos y 5 segundos.",
    U"¡Qué pena! El fuego ha quemado el bosque.",
    U"áéíóúüñÁÉÍÓÚÜÑ¡¿",
};

class Fuente : public testing::Test {
protected:
    void SetUp() override {
        ruta_ = carpeta / "OZHANDIN.TTF";
        ASSERT_TRUE(std::filesystem::exists(ruta_)) << ruta_;
        int caras = 0;
        patron_ = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(ruta_.c_str()), 0, nullptr, &caras);
        ASSERT_NE(patron_, nullptr) << "not a font file FreeType can read";
    }
    void TearDown() override {
        if (patron_) FcPatternDestroy(patron_);
    }
    std::filesystem::path ruta_;
    FcPattern* patron_ = nullptr;
};

TEST_F(Fuente, IsTheBoldYanoneKaffeesatz) {
    FcChar8* familia = nullptr;
    ASSERT_EQ(FcPatternGetString(patron_, FC_FAMILY, 0, &familia), FcResultMatch);
    EXPECT_STREQ(reinterpret_cast<const char*>(familia), "Yanone Kaffeesatz");
    int peso = 0;
    ASSERT_EQ(FcPatternGetInteger(patron_, FC_WEIGHT, 0, &peso), FcResultMatch);
    EXPECT_EQ(peso, FC_WEIGHT_BOLD);
}

TEST_F(Fuente, HasEveryCharacterTheGameWrites) {
    FcCharSet* juego = nullptr;
    ASSERT_EQ(FcPatternGetCharSet(patron_, FC_CHARSET, 0, &juego), FcResultMatch);
    for (const char32_t* texto : textos)
        for (const char32_t* c = texto; *c; ++c)
            EXPECT_TRUE(FcCharSetHasChar(juego, static_cast<FcChar32>(*c)))
                << "U+" << std::hex << static_cast<unsigned>(*c);
}

TEST(Licencia, TheFontsLicenceLiesBesideIt) {
    std::ifstream f(carpeta / "OZHANDIN-LICENCIA.txt");
    ASSERT_TRUE(f) << "OZHANDIN-LICENCIA.txt missing";
    const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("SIL OPEN FONT LICENSE"), std::string::npos);
    EXPECT_NE(texto.find("Yanone Kaffeesatz"), std::string::npos);
}

} // namespace
