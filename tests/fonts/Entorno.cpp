// The tests' private world. Everything the tests write, and every cache fontconfig keeps, stays below one
// temporary folder; the user's own home, font folder and font cache are never touched.

#include "Entorno.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/drawing/Bitmap.h"

namespace prueba {

namespace {

Mundo& MundoModificable() {
    static Mundo mundo;
    return mundo;
}

struct Hallada {
    std::string fichero;
    std::string familia;
};

// The best match for a family in a configuration of the machine's own, which is thrown away afterwards:
// the process's current configuration is made later, from the tests' file.
Hallada Buscar(FcConfig* config, const char* familia) {
    Hallada hallada;
    FcPattern* patron = FcNameParse(reinterpret_cast<const FcChar8*>(familia));
    if (!patron) return hallada;
    FcConfigSubstitute(config, patron, FcMatchPattern);
    FcDefaultSubstitute(patron);
    FcResult resultado = FcResultNoMatch;
    if (FcPattern* encontrado = FcFontMatch(config, patron, &resultado)) {
        FcChar8* texto = nullptr;
        if (FcPatternGetString(encontrado, FC_FILE, 0, &texto) == FcResultMatch)
            hallada.fichero = reinterpret_cast<char*>(texto);
        if (FcPatternGetString(encontrado, FC_FAMILY, 0, &texto) == FcResultMatch)
            hallada.familia = reinterpret_cast<char*>(texto);
        FcPatternDestroy(encontrado);
    }
    FcPatternDestroy(patron);
    return hallada;
}

std::string ParaXml(const std::string& texto) {
    std::string s;
    for (char c : texto) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else
            s += c;
    }
    return s;
}

// The machine's fontconfig is asked once, before the tests' own configuration replaces it, for a real
// font to install and for the folder of a fallback face. The tests' configuration holds only that folder,
// so the installed font is found only once it has been registered.
class EntornoFuentes : public ::testing::Environment {
public:
    void SetUp() override {
        Mundo& mundo = MundoModificable();
        std::string plantilla = (fs::temp_directory_path() / "ascuera-fuentes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(plantilla.data()), nullptr);
        mundo.raiz = plantilla;
        fs::create_directories(mundo.raiz / "casa");
        ::setenv("HOME", (mundo.raiz / "casa").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (mundo.raiz / "datos").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (mundo.raiz / "cache").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (mundo.raiz / "config").c_str(), 1);
        ::unsetenv("FONTCONFIG_FILE");

        FcConfig* maquina = FcInitLoadConfigAndFonts();
        const Hallada fuente = maquina ? Buscar(maquina, "Comic Neue") : Hallada{};
        const Hallada respaldo = maquina ? Buscar(maquina, "DejaVu Sans") : Hallada{};
        if (maquina) FcConfigDestroy(maquina);
        if (fuente.fichero.empty() || respaldo.fichero.empty()) {
            mundo.porQueNoHayFuente = "fontconfig found no font on this machine";
            return;
        }
        if (fuente.familia != "Comic Neue") {
            mundo.porQueNoHayFuente = "the font package fonts-comic-neue is not installed";
            return;
        }
        const fs::path carpetaRespaldo = fs::path(respaldo.fichero).parent_path();
        if (fs::path(fuente.fichero).parent_path() == carpetaRespaldo) {
            mundo.porQueNoHayFuente = "the font to install and the fallback share a folder";
            return;
        }
        const fs::path conf = mundo.raiz / "fonts.conf";
        Escribir(conf,
                 "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                 "<fontconfig>\n  <dir>" +
                     ParaXml(carpetaRespaldo.string()) + "</dir>\n  <cachedir>" +
                     ParaXml((mundo.raiz / "cache-fc").string()) + "</cachedir>\n</fontconfig>\n");
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        mundo.fuenteReal = fuente.fichero;
        mundo.familiaReal = fuente.familia;
    }

    void TearDown() override {
        std::error_code ec;
        // The folders may have been left read-only by a test.
        for (auto it = fs::recursive_directory_iterator(MundoModificable().raiz, ec);
             it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(MundoModificable().raiz, ec);
    }
};

} // namespace

const Mundo& MundoDePrueba() { return MundoModificable(); }

void Escribir(const fs::path& ruta, std::string_view contenido) {
    std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
    salida << contenido;
}

std::string Leer(const fs::path& ruta) {
    std::ifstream entrada(ruta, std::ios::binary);
    std::ostringstream texto;
    texto << entrada.rdbuf();
    return texto.str();
}

fs::perms Permisos(const fs::path& ruta) { return fs::status(ruta).permissions() & fs::perms::mask; }

platform::DeviceContext GestorObservado::ContextoEscritorio() {
    return platform::DeviceContext(std::make_shared<platform::Bitmap>(1, 1), dpiEscritorio, dpiEscritorio);
}

std::int32_t GestorObservado::MedirMuestra(const platform::DeviceContext& dc, std::string_view muestra) {
    muestraMedida = std::string(muestra);
    if (dc.CurrentFont()) fuenteMedida = platform::DescriptionOf(*dc.CurrentFont());
    return anchoInyectado ? *anchoInyectado : GestorFuentes::MedirMuestra(dc, muestra);
}

void FuentesTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nombre = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : nombre) {
        if (c == '/') c = '_';
    }
    carpeta_ = MundoDePrueba().raiz / "pruebas" / nombre;
    fs::remove_all(carpeta_);
    fs::create_directories(Origen());
    fs::create_directories(carpeta_ / "casa");
    ::setenv("HOME", (carpeta_ / "casa").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (carpeta_ / "datos").c_str(), 1);
    app_ = std::make_unique<platform::Application>(host_);
}

void FuentesTest::TearDown() { app_.reset(); }

} // namespace prueba

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new prueba::EntornoFuentes);
    return RUN_ALL_TESTS();
}
