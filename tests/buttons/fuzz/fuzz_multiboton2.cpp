// Fuzz target of the button set's two text inputs: the definition file and a button's polygon outline.
// Input layout: one byte of options, the outline up to the first NUL byte, then the file's content, of which
// the first 32 lines are read (no NUL, no file). Only the overflow and out-of-range errors that these inputs
// may rightly cause are allowed to escape a call. The host, the form and the picture are made once; each
// input gets a button set of its own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/drawing/Picture.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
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
    std::size_t tamano = 0; // of the file's content now

    Entorno() {
        form.SetOuterSize(120, 80); // small: painting costs by the pixel, its paths are the same at any size
        form.Load();
        // Faces of 12 rows: painting copies row by row, and the walk below is spaced to cross them.
        platform::Bitmap caras(80, 12);
        for (std::int32_t y = 0; y < 12; ++y) {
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

    // Written over the last input and cut only when shorter: emptying the file first would free its page and
    // make the kernel clear a new one for every input.
    void Escribir(std::string_view contenido) {
        if (!contenido.empty() &&
            ::pwrite(fd, contenido.data(), contenido.size(), 0) != static_cast<ssize_t>(contenido.size()))
            std::abort();
        if (contenido.size() < tamano && ::ftruncate(fd, static_cast<off_t>(contenido.size())) != 0) std::abort();
        tamano = contenido.size();
    }
};

Entorno* entorno = nullptr;

// Every line of the file is a button, and every button is hit-tested and painted again at each step of the
// walk: a file of 250 lines costs some ten times one of a few, and what only such a count reaches, the overflow
// of the 256th button, the reader's unit test holds. The file keeps its first lines, ended as the reader ends
// them (a carriage return and an optional line feed).
constexpr std::size_t lineasLeidas = 32;

std::string_view PrimerasLineas(std::string_view texto) {
    std::size_t fin = 0;
    for (std::size_t i = 0; i < lineasLeidas; ++i) {
        const auto cr = texto.find('\r', fin);
        if (cr == std::string_view::npos) return texto;
        fin = cr + 1;
        if (fin < texto.size() && texto[fin] == '\n') ++fin;
    }
    return texto.substr(0, fin);
}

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
        const float y = static_cast<float>(i * 6 + (opciones >> 5));
        Permitidos([&] { mb.Frm_MouseMove(0, 0, x, y); });
        // The second stop is clicked twice: a two-state button or an option goes on, then is clicked while on.
        for (std::int32_t clic = 0; clic < (i == 1 ? 2 : i == 3 ? 1 : 0); ++clic) {
            Permitidos([&] { mb.Frm_MouseDown(1, 0, x, y); });
            Permitidos([&] { mb.Frm_MouseUp(1, 0, x + 1, y); });
        }
    }
}

} // namespace

// An error report still names the bad access and the block it hit; only the stacks of where that block was
// allocated and freed are left out, which every allocation would otherwise pay to record. A malloc_context_size
// in ASAN_OPTIONS (30 to replay a crash with those stacks) overrides this one.
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }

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
        entorno->Escribir(PrimerasLineas(contenido));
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
