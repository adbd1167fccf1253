#pragma once
// The tests' bench for button sets: a headless application with one loaded window, pictures whose every
// pixel names its own column and row, and a window on the set's private state.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Picture.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/HeadlessHost.h"
#include "tests/apoyo/Plataforma.h"
#include "ui/buttons/MultiBoton2.h"

struct MultiBoton2Acceso {
    static const std::array<std::int16_t, 4>& DespEstado(const MultiBoton2& m) { return m.DespEstado; }
    static DatosBoton& Boton(MultiBoton2& m, std::int16_t k) { return m.Boton(k); }
    static std::uint8_t Foco(const MultiBoton2& m) { return m.Foco; }
    static std::uint8_t PulsadoDoble(const MultiBoton2& m) { return m.PulsadoDoble; }
    static std::int16_t UltimoAbajo(const MultiBoton2& m) { return m.UltimoAbajo; }
    static bool EnBoton(const MultiBoton2& m) { return m.EnBoton; }
    static bool HayEtiquetas(const MultiBoton2& m) { return m.HayEtiquetas; }
    static bool HayClipping(const MultiBoton2& m) { return m.HayClipping; }
    static std::int32_t AnchoCara(const MultiBoton2& m) { return m.AnchoCara; }
    static std::int32_t AltoCara(const MultiBoton2& m) { return m.AltoCara; }
    static platform::Rect Zona(const MultiBoton2& m) { return {m.Zona.Left, m.Zona.Top, m.Zona.Right, m.Zona.Bottom}; }
    static void PintarBoton(MultiBoton2& m, std::int16_t k, platform::DeviceContext* dc) { m.PintarBoton(k, dc); }
    static bool TieneRegion(const MultiBoton2& m, std::int16_t k) { return m.RegionBoton(k).has_value(); }
};

namespace mesa {

// Pixel (x, y) of a test picture holds x in its upper 12 bits and y in its lower 12: a pixel read back from the
// window says exactly where in the picture it came from.
inline platform::Xrgb Codigo(std::int32_t x, std::int32_t y) {
    return (static_cast<platform::Xrgb>(x) << 12) | static_cast<platform::Xrgb>(y);
}
inline std::pair<std::int32_t, std::int32_t> Origen(platform::Xrgb p) {
    return {static_cast<std::int32_t>(p >> 12), static_cast<std::int32_t>(p & 0xFFFu)};
}

inline platform::PicturePtr ImagenCodificada(std::int32_t ancho, std::int32_t alto) {
    platform::Bitmap b(ancho, alto);
    for (std::int32_t y = 0; y < alto; ++y) {
        for (std::int32_t x = 0; x < ancho; ++x) b.SetPixel(x, y, Codigo(x, y));
    }
    return platform::PictureFromBitmap(std::move(b));
}

// No picture pixel has this value (it would be column 4095, row 4095).
constexpr platform::Xrgb kFondo = 0x00FFFFFF;
constexpr platform::COLORREF kFondoColorref{0x00FFFFFF};

// A loaded window of 320 by 200 client pixels painted in the background colour, and a button set.
class Mesa : public ::testing::Test {
protected:
    Mesa() {
        form.SetBackColor(kFondoColorref);
        form.SetOuterSize(320, 200);
        form.Load();
        form.ClientBitmap()->Fill(kFondo);
    }

    platform::Bitmap& Cliente() { return *form.ClientBitmap(); }
    platform::Xrgb Pixel(std::int32_t x, std::int32_t y) { return Cliente().Pixel(x, y); }

    // Copies a block of the picture to the window as the painter is expected to.
    static void Copiar(platform::Bitmap& destino, const platform::Picture& imagen, std::int32_t x, std::int32_t y,
                       std::int32_t ancho, std::int32_t alto, std::int32_t sx, std::int32_t sy) {
        for (std::int32_t j = 0; j < alto; ++j) {
            for (std::int32_t i = 0; i < ancho; ++i) {
                if (imagen.bitmap->Contains(sx + i, sy + j))
                    destino.SetPixel(x + i, y + j, imagen.bitmap->Pixel(sx + i, sy + j));
            }
        }
    }

    platform::HeadlessHost host;
    platform::Application app{host};
    platform::Form form;
    MultiBoton2 mb;
};

} // namespace mesa
