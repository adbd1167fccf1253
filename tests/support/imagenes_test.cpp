// The built-in pictures load together or not at all: one that is missing or does not decode stops the
// load with an error that names it, whichever of them it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing/Resources.h"
#include "support/Errores.h"
#include "support/Imagenes.h"

namespace {

struct Rotura {
    const char* nombre;
    // The picture's data as the build wrote it, broken; nullopt for none at all.
    std::optional<std::vector<std::uint8_t>> (*romper)(std::vector<std::uint8_t> datos);
};

const Rotura roturas[] = {
    {"missing", [](std::vector<std::uint8_t>) -> std::optional<std::vector<std::uint8_t>> { return std::nullopt; }},
    {"empty",
     [](std::vector<std::uint8_t>) -> std::optional<std::vector<std::uint8_t>> { return std::vector<std::uint8_t>{}; }},
    {"cut in half",
     [](std::vector<std::uint8_t> d) -> std::optional<std::vector<std::uint8_t>> {
         d.resize(d.size() / 2);
         return d;
     }},
    {"one byte of its pixels changed",
     [](std::vector<std::uint8_t> d) -> std::optional<std::vector<std::uint8_t>> {
         d[d.size() / 2] ^= 0x5A;
         return d;
     }},
};

} // namespace

TEST(Imagenes, APictureThatDoesNotDecodeStopsTheLoadNamingIt) {
    for (const char* rota : {"FONDO", "SALIR", "FICHAS", "FONDOSCORE", "CERRAR"}) {
        for (const Rotura& r : roturas) {
            SCOPED_TRACE(std::string(rota) + ", " + r.nombre);
            std::optional<std::vector<std::uint8_t>> guardada;
            const support::OrigenImagenes origen =
                [&](std::string_view nombre) -> std::optional<std::span<const std::uint8_t>> {
                const auto propia = platform::FindResource(nombre, "PNG");
                if (nombre != rota || !propia) return propia;
                guardada = r.romper({propia->begin(), propia->end()});
                if (!guardada) return std::nullopt;
                return std::span<const std::uint8_t>(*guardada);
            };
            try {
                support::CargarImagenes(origen);
                ADD_FAILURE() << "the load went through";
            } catch (const support::ErrorFichero& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("«") + rota + "»"), std::string::npos) << e.what();
            }
        }
    }
    // Intact, they all load.
    const support::Imagenes imagenes =
        support::CargarImagenes([](std::string_view nombre) { return platform::FindResource(nombre, "PNG"); });
    for (const auto& p : {imagenes.Fondo, imagenes.Salir, imagenes.Fichas, imagenes.FondoScore, imagenes.Cerrar}) {
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->bitmap->Width(), 0);
    }
}
