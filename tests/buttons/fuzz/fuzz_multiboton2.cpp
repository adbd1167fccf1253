// Fuzz target of the button set's two text inputs: the definition file and a button's polygon outline.
// Input layout: one byte of options, the outline up to the first NUL byte, then the file's content. Only the
// overflow and out-of-range errors that these inputs may rightly cause are allowed to escape a call.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HeadlessHost.h"
#include "platform/Picture.h"
#include "support/Errores.h"
#include "ui/buttons/MultiBoton2.h"

namespace {

struct Entorno {
    platform::HeadlessHost host;
    platform::Application app{host};
    platform::Form form;
    platform::PicturePtr imagen;
    std::string fichero;

    Entorno() {
        form.SetOuterSize(240, 160);
        form.Load();
        platform::Bitmap caras(160, 50);
        for (std::int32_t y = 0; y < 50; ++y) {
            for (std::int32_t x = 0; x < 160; ++x) caras.SetPixel(x, y, static_cast<platform::Xrgb>(x * 977 + y));
        }
        imagen = platform::PictureFromBitmap(std::move(caras));
        std::string plantilla = (std::filesystem::temp_directory_path() / "fuzz_botones_XXXXXX").string();
        const int fd = ::mkstemp(plantilla.data());
        if (fd < 0) std::abort();
        ::close(fd);
        fichero = plantilla;
    }
    ~Entorno() { std::remove(fichero.c_str()); }
};

Entorno* entorno = nullptr;

template <class F>
void Permitidos(F&& f) {
    try {
        f();
    } catch (const support::ErrorDesbordamiento&) {
    } catch (const support::ErrorFueraDeRango&) {
    }
}

// The pointer walks across the zone and clicks: every button, outline or rectangle, is hit-tested and repainted.
void Recorrer(MultiBoton2& mb, std::uint8_t opciones) {
    for (std::int32_t i = 0; i < 9; ++i) {
        const float x = static_cast<float>(i * 23 + (opciones & 7));
        const float y = static_cast<float>(i * 7 + (opciones >> 5));
        Permitidos([&] { mb.Frm_MouseMove(0, 0, x, y); });
        if (i % 3 == 1) {
            Permitidos([&] { mb.Frm_MouseDown(1, 0, x, y); });
            Permitidos([&] { mb.Frm_MouseUp(1, 0, x + 1, y); });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Labels are never drawn here, so no font is looked up; the font folder is kept away from the user's anyway.
    ::setenv("XDG_DATA_HOME", std::filesystem::temp_directory_path().c_str(), 0);
    entorno = new Entorno();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return 0;
    const std::uint8_t opciones = datos[0];
    const std::string_view resto(reinterpret_cast<const char*>(datos + 1), tam - 1);
    const auto nul = resto.find('\0');
    const std::string_view contorno = resto.substr(0, nul);
    const std::string_view contenido = nul == std::string_view::npos ? std::string_view{} : resto.substr(nul + 1);

    MultiBoton2 mb;
    mb.Inicializar(entorno->form, opciones & 15, (opciones >> 4) & 7, entorno->imagen, (opciones & 0x80) ? "0123" : "01");
    mb.SoloUnoPulsado = (opciones & 0x10) != 0;
    mb.PintarCompleto = (opciones & 0x20) != 0;

    Permitidos([&] {
        mb.AñadirBoton(2, 3, 70, 45, true, (opciones & 1) != 0, contorno, "");
        mb.AñadirBoton(10, 5, 30, 25, (opciones & 2) != 0, true, contorno.substr(contorno.size() / 2), "");
    });
    Permitidos([&] { mb.Pintar(); });
    Recorrer(mb, opciones);

    {
        std::ofstream f(entorno->fichero, std::ios::binary | std::ios::trunc);
        f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
    }
    Permitidos([&] { mb.LeerBotonesFichero(entorno->fichero, (opciones & 4) != 0, (opciones & 8) != 0); });
    Permitidos([&] { mb.Pintar(); });
    Recorrer(mb, opciones);
    Permitidos([&] { mb.AjustarResolucion(1.5f); });
    Permitidos([&] { mb.Pintar(); });
    for (std::int16_t k = 0; k <= mb.NumBotones() + 1; ++k) {
        std::int32_t a, b, c, d;
        if (k >= 1 && k <= mb.NumBotones()) Permitidos([&] { mb.TomarZonaBoton(k, a, b, c, d); });
        Permitidos([&] { mb.EstadoBoton(k, true); });
        Permitidos([&] { mb.BotonActivo(k, (k & 1) != 0); });
    }
    Permitidos([&] { mb.Pintar(); });
    return 0;
}
