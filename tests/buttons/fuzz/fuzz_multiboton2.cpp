// Fuzz target of the button set's two text inputs: the definition file and a button's polygon outline.
// Input layout: one byte of options, the outline up to the first NUL byte, then the file's content (no NUL, no
// file). Only the overflow and out-of-range errors that these inputs may rightly cause are allowed to escape a
// call. The host, the form and the picture are made once; each input gets a button set of its own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <sys/mman.h>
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
    int fd = -1;
    std::string fichero;

    Entorno() {
        form.SetOuterSize(120, 80); // small: painting costs by the pixel, its paths are the same at any size
        form.Load();
        platform::Bitmap caras(80, 25);
        for (std::int32_t y = 0; y < 25; ++y) {
            for (std::int32_t x = 0; x < 80; ++x) caras.SetPixel(x, y, static_cast<platform::Xrgb>(x * 977 + y));
        }
        imagen = platform::PictureFromBitmap(std::move(caras));
        // The definition file lives in memory: the reader opens it by name, and a file on disk would cost
        // more than the reading itself.
        fd = ::memfd_create("fuzz_botones", 0);
        if (fd < 0) std::abort();
        fichero = "/proc/self/fd/" + std::to_string(fd);
    }
    ~Entorno() { ::close(fd); }

    void Escribir(std::string_view contenido) const {
        if (::ftruncate(fd, 0) != 0) std::abort();
        if (!contenido.empty() &&
            ::pwrite(fd, contenido.data(), contenido.size(), 0) != static_cast<ssize_t>(contenido.size()))
            std::abort();
    }
};

Entorno* entorno = nullptr;

template <class F> void Permitidos(F&& f) {
    try {
        f();
    } catch (const support::ErrorDesbordamiento&) {
    } catch (const support::ErrorFueraDeRango&) {}
}

// The pointer walks across the zone and clicks: every button, outline or rectangle, is hit-tested and repainted.
void Recorrer(MultiBoton2& mb, std::uint8_t opciones) {
    for (std::int32_t i = 0; i < 5; ++i) {
        const float x = static_cast<float>(i * 27 + (opciones & 7));
        const float y = static_cast<float>(i * 15 + (opciones >> 5));
        Permitidos([&] { mb.Frm_MouseMove(0, 0, x, y); });
        // The second stop is clicked twice: a two-state button or an option goes on, then is clicked while on.
        for (std::int32_t clic = 0; clic < (i == 1 ? 2 : i == 3 ? 1 : 0); ++clic) {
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
    mb.Inicializar(
        entorno->form, opciones & 15, (opciones >> 4) & 7, entorno->imagen, (opciones & 0x80) ? "0123" : "01");
    mb.SoloUnoPulsado = (opciones & 0x10) != 0;
    mb.PintarCompleto = (opciones & 0x20) != 0;

    Permitidos([&] {
        mb.AñadirBoton(2, 3, 70, 45, true, (opciones & 1) != 0, contorno, "");
        mb.AñadirBoton(10, 5, 30, 25, (opciones & 2) != 0, true, contorno.substr(contorno.size() / 2), "");
    });
    // Without a NUL byte the input is an outline alone, and there is no file to read.
    if (nul != std::string_view::npos) {
        entorno->Escribir(contenido);
        Permitidos([&] { mb.LeerBotonesFichero(entorno->fichero, (opciones & 4) != 0, (opciones & 8) != 0); });
    }
    Recorrer(mb, opciones); // repaints the buttons it enters and leaves
    Permitidos([&] { mb.AjustarResolucion(1.5f); });
    Permitidos([&] { mb.Pintar(); });
    // Every button number takes the same paths: the ends of the range and just outside it are enough, and
    // each state change repaints its button.
    const std::int16_t n = mb.NumBotones();
    for (std::int16_t k = 0; k <= n + 1;
         k = (k == 2 && n > 4) ? static_cast<std::int16_t>(n - 1) : static_cast<std::int16_t>(k + 1)) {
        std::int32_t a, b, c, d;
        if (k >= 1 && k <= mb.NumBotones()) Permitidos([&] { mb.TomarZonaBoton(k, a, b, c, d); });
        Permitidos([&] { mb.EstadoBoton(k, true); });
        Permitidos([&] { mb.BotonActivo(k, (k & 1) != 0); });
    }
    return 0;
}
