#include "tests/apoyo/Plataforma.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/forms/Frame.h"

namespace apoyo {

platform::Bitmap CuadroCompleto(const platform::Form& form) {
    const platform::Frame frame = form.PresentedFrame();
    const platform::Size size = frame.size();
    platform::Bitmap out(size.width, size.height);
    if (size.width > 0 && size.height > 0) {
        platform::ComposeFrame(frame,
                               {0, 0, size.width, size.height},
                               reinterpret_cast<std::uint8_t*>(out.Pixels().data()),
                               static_cast<std::ptrdiff_t>(size.width) *
                                   static_cast<std::ptrdiff_t>(sizeof(platform::Xrgb)));
    }
    return out;
}

bool EscribirPpm(const platform::Bitmap& bitmap, const std::string& ruta) {
    struct Cierre {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Cierre> fichero(std::fopen(ruta.c_str(), "wb"));
    if (!fichero) return false;
    if (std::fprintf(fichero.get(), "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height()) < 0) return false;
    std::vector<unsigned char> linea(static_cast<std::size_t>(bitmap.Width()) * 3);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        auto fila = bitmap.Row(y);
        for (std::size_t x = 0; x < fila.size(); ++x) {
            linea[x * 3] = static_cast<unsigned char>(fila[x] >> 16);
            linea[x * 3 + 1] = static_cast<unsigned char>(fila[x] >> 8);
            linea[x * 3 + 2] = static_cast<unsigned char>(fila[x]);
        }
        if (std::fwrite(linea.data(), 1, linea.size(), fichero.get()) != linea.size()) return false;
    }
    return std::fflush(fichero.get()) == 0;
}

} // namespace apoyo
