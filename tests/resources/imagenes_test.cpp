// The built-in pictures: their sizes as the PNG headers state them, the exit button's normal face against
// the background under it, the close button against its blob, tiles that can be told apart, and the
// contrast of the texts that the game writes over the backgrounds.

#include "platform/drawing/Resources.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

struct Rgba {
    int r, g, b, a;
};

struct Imagen {
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> pixeles; // RGBA, row by row
    Rgba En(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * ancho + x) * 4;
        return {pixeles[i], pixeles[i + 1], pixeles[i + 2], pixeles[i + 3]};
    }
};

std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

struct Cabecera {
    std::uint32_t ancho, alto;
};

// The IHDR chunk must come first, right after the 8-byte signature.
std::optional<Cabecera> LeerCabecera(std::span<const std::uint8_t> png) {
    static const std::uint8_t firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 33 || !std::equal(firma, firma + 8, png.begin())) return std::nullopt;
    if (BigEndian32(png, 8) != 13 || std::string(png.begin() + 12, png.begin() + 16) != "IHDR") return std::nullopt;
    return Cabecera{BigEndian32(png, 16), BigEndian32(png, 20)};
}

std::optional<Imagen> Decodificar(std::span<const std::uint8_t> png) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, png.data(), png.size())) return std::nullopt;
    img.format = PNG_FORMAT_RGBA;
    Imagen out;
    out.ancho = static_cast<int>(img.width);
    out.alto = static_cast<int>(img.height);
    out.pixeles.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.pixeles.data(), 0, nullptr)) {
        png_image_free(&img);
        return std::nullopt;
    }
    return out;
}

Imagen Cargar(const char* nombre) {
    const auto datos = platform::FindResource(nombre, "PNG");
    if (!datos) {
        ADD_FAILURE() << nombre << " is not among the resources";
        return {};
    }
    auto img = Decodificar(*datos);
    if (!img) {
        ADD_FAILURE() << nombre << " does not decode as PNG";
        return {};
    }
    return *img;
}

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminancia(double r, double g, double b) {
    auto lineal = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(r) + 0.7152 * lineal(g) + 0.0722 * lineal(b);
}
double Contraste(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

struct Tamaño {
    const char* nombre;
    std::uint32_t ancho, alto;
    bool opaca; // copied as blocks by the game; only the icon has a transparent outline
};

class Tamaños : public testing::TestWithParam<Tamaño> {};

TEST_P(Tamaños, HeaderAndDecodedSizeMatchTheTable) {
    const Tamaño& t = GetParam();
    const auto datos = platform::FindResource(t.nombre, "PNG");
    ASSERT_TRUE(datos.has_value()) << t.nombre;
    const auto cabecera = LeerCabecera(*datos);
    ASSERT_TRUE(cabecera.has_value()) << t.nombre << " has no PNG header";
    EXPECT_EQ(cabecera->ancho, t.ancho) << t.nombre;
    EXPECT_EQ(cabecera->alto, t.alto) << t.nombre;
    const auto img = Decodificar(*datos);
    ASSERT_TRUE(img.has_value()) << t.nombre;
    EXPECT_EQ(img->ancho, static_cast<int>(t.ancho));
    EXPECT_EQ(img->alto, static_cast<int>(t.alto));
    // A transparent pixel in a block copy would show whatever the buffer held before.
    if (t.opaca) {
        int transparentes = 0;
        for (int y = 0; y < img->alto; ++y)
            for (int x = 0; x < img->ancho; ++x) transparentes += img->En(x, y).a != 255;
        EXPECT_EQ(transparentes, 0) << t.nombre;
    }
}

INSTANTIATE_TEST_SUITE_P(Recursos, Tamaños,
                         testing::Values(Tamaño{"FICHAS", 500, 100, true}, Tamaño{"FONDO", 798, 600, true},
                                         Tamaño{"SALIR", 228, 84, true}, Tamaño{"FONDOSCORE", 590, 307, true},
                                         Tamaño{"CERRAR", 38, 33, true}, Tamaño{"ICONO", 256, 256, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Imagenes, PicturesAreNotFoundUnderAnotherType) {
    EXPECT_FALSE(platform::FindResource("FONDO", "WAVE").has_value());
    EXPECT_FALSE(platform::FindResource("fondo", "PNG").has_value());
}

TEST(Imagenes, ExitNormalFaceIsTheBackgroundUnderIt) {
    const Imagen salir = Cargar("SALIR");
    const Imagen fondo = Cargar("FONDO");
    ASSERT_EQ(salir.ancho, 228);
    ASSERT_EQ(fondo.ancho, 798);
    int distintos = 0;
    for (int y = 0; y < 84; ++y) {
        for (int x = 0; x < 114; ++x) {
            const Rgba a = salir.En(x, y);
            const Rgba b = fondo.En(x, y + 5);
            if (a.r != b.r || a.g != b.g || a.b != b.b) {
                if (++distintos <= 5) ADD_FAILURE() << "face (" << x << "," << y << ") differs from the background";
            }
        }
    }
    EXPECT_EQ(distintos, 0);

    // The highlighted face must visibly light something up.
    int cambiados = 0;
    for (int y = 0; y < 84; ++y)
        for (int x = 0; x < 114; ++x) {
            const Rgba a = salir.En(x, y);
            const Rgba b = salir.En(x + 114, y);
            cambiados += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
        }
    EXPECT_GT(cambiados, 114 * 84 / 10);
}

TEST(Imagenes, CloseFacesBlendIntoTheirBlobAndDiffer) {
    const Imagen cerrar = Cargar("CERRAR");
    const Imagen fondo = Cargar("FONDOSCORE");
    ASSERT_EQ(cerrar.ancho, 38);
    ASSERT_EQ(fondo.ancho, 590);
    // Every edge pixel of each face should sit on the blob's colour at (464, 96), so no box shows.
    for (int cara = 0; cara < 2; ++cara) {
        for (int y = 0; y < 33; ++y) {
            for (int x = 0; x < 19; ++x) {
                if (x != 0 && x != 18 && y != 0 && y != 32) continue;
                const Rgba a = cerrar.En(cara * 19 + x, y);
                const Rgba b = fondo.En(464 + x, 96 + y);
                EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 6)
                    << "face " << cara << " edge (" << x << "," << y << ")";
            }
        }
    }
    // Normal: a yellow-green X (red and green high, blue low); highlighted: a white X.
    const Rgba normal = cerrar.En(9, 16);
    const Rgba resaltada = cerrar.En(19 + 9, 16);
    EXPECT_GT(normal.g, 180);
    EXPECT_GT(normal.r, 140);
    EXPECT_LT(normal.b, 120);
    EXPECT_GT(std::min({resaltada.r, resaltada.g, resaltada.b}), 230);
}

// Tiles for different states must not be confused. Two measures: how many pixels change clearly (the
// stopwatch faces differ only in their last figure), and the mean colour distance for the looks that a
// player tells apart from the corner of an eye.
TEST(Imagenes, EveryTileDiffersFromEveryOther) {
    const Imagen fichas = Cargar("FICHAS");
    ASSERT_EQ(fichas.ancho, 500);
    auto comparar = [&](int c1, int f1, int c2, int f2, int& cambiados) {
        double suma = 0;
        cambiados = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const Rgba a = fichas.En(c1 * 50 + x, f1 * 50 + y);
                const Rgba b = fichas.En(c2 * 50 + x, f2 * 50 + y);
                const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                suma += d;
                cambiados += d > 90;
            }
        return suma / 2500.0;
    };
    int cambiados = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = i + 1; j < 20; ++j) {
            comparar(i % 10, i / 10, j % 10, j / 10, cambiados);
            EXPECT_GE(cambiados, 15) << "tiles (" << i % 10 << "," << i / 10 << ") and (" << j % 10 << "," << j / 10
                                     << ")";
        }
    // Covered, hint/pressed and marked; open ground against covered forest.
    EXPECT_GT(comparar(0, 1, 1, 1, cambiados), 60.0);
    EXPECT_GT(comparar(0, 1, 2, 1, cambiados), 30.0);
    EXPECT_GT(comparar(1, 1, 2, 1, cambiados), 60.0);
    EXPECT_GT(comparar(0, 0, 0, 1, cambiados), 100.0);
}

struct ZonaTexto {
    const char* fondo;
    int x, y, ancho, alto;
    double r, g, b;                                    // the text's colour
    double contrasteMinimo;                            // against the mean of the zone
    double sombraR, sombraG, sombraB, contrasteSombra; // the light shadow, 0 when there is none
};

class Legibilidad : public testing::TestWithParam<ZonaTexto> {};

// The clock (black with a light shadow over the plate: the display font's figures fill 52 rows from the
// clock rectangle's top, and from 10:00 on reach left to x 704 and right to the picture's edge) and the
// result message (white over the oval).
TEST_P(Legibilidad, TextColourStandsOutFromTheZone) {
    const ZonaTexto& z = GetParam();
    const Imagen img = Cargar(z.fondo);
    ASSERT_GT(img.ancho, 0);
    double r = 0, g = 0, b = 0, peor = 1e9;
    const double lTexto = Luminancia(z.r, z.g, z.b);
    for (int y = z.y; y < z.y + z.alto; ++y)
        for (int x = z.x; x < z.x + z.ancho; ++x) {
            const Rgba p = img.En(x, y);
            r += p.r;
            g += p.g;
            b += p.b;
            peor = std::min(peor, Contraste(lTexto, Luminancia(p.r, p.g, p.b)));
        }
    const double n = static_cast<double>(z.ancho) * z.alto;
    const double lZona = Luminancia(r / n, g / n, b / n);
    EXPECT_GE(Contraste(lTexto, lZona), z.contrasteMinimo);
    EXPECT_GE(peor, z.contrasteMinimo * 0.75) << "some pixel of the zone is too close to the text colour";
    if (z.contrasteSombra > 0) {
        EXPECT_GE(Contraste(Luminancia(z.sombraR, z.sombraG, z.sombraB), lZona), z.contrasteSombra)
            << "the light shadow would not show";
    }
}

INSTANTIATE_TEST_SUITE_P(Recursos, Legibilidad,
                         testing::Values(ZonaTexto{"FONDO", 704, 3, 94, 52, 0, 0, 0, 7.0, 225, 231, 184, 1.8},
                                         ZonaTexto{"FONDOSCORE", 152, 112, 257, 121, 255, 255, 255, 7.0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.fondo); });

} // namespace
