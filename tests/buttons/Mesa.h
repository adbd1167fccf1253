#pragma once
// The tests' bench for button sets: a headless application with one loaded window, pictures whose every
// pixel names its own column and row, and a button put in each visual state as its user puts it there.

#include <gtest/gtest.h>

#include <array>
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

    // Puts button k (a sensitive one) in visual state s as the pointer and the set's user do: the pointer
    // moved onto it lights it, a press sinks it, BotonActivo(k, false) disables it. The pointer machine
    // starts afresh, so a pending two-state press is not taken for its release.
    void PonerEstado(std::int16_t k, EstadoVisual s) {
        mb.ReiniciarPuntero();
        mb.BotonActivo(k, false);
        if (s != EstadoVisual::EstadoDesactivado) mb.BotonActivo(k, true);
        std::int32_t izq = 0, arr = 0, der = 0, abj = 0;
        mb.TomarZonaBoton(k, izq, arr, der, abj);
        const float x = static_cast<float>(izq + der) / 2, y = static_cast<float>(arr + abj) / 2;
        if (s == EstadoVisual::EstadoResaltado) mb.Frm_MouseMove(0, 0, x, y);
        if (s == EstadoVisual::EstadoHundido) mb.Frm_MouseDown(1, 0, x, y);
        if (mb.Datos(k).EstadoVisual != s)
            ADD_FAILURE() << "button " << k << " did not take state " << static_cast<int>(s);
    }

    // The picture column that button k shows at its left edge in each of the four states, painted: the
    // offset of each state's face.
    std::array<std::int32_t, 4> ColumnasDeCaras(std::int16_t k) {
        std::array<std::int32_t, 4> columnas{};
        for (std::int16_t s = 0; s <= 3; ++s) {
            PonerEstado(k, static_cast<EstadoVisual>(s));
            mb.Pintar();
            std::int32_t izq = 0, arr = 0, der = 0, abj = 0;
            mb.TomarZonaBoton(k, izq, arr, der, abj);
            columnas[static_cast<std::size_t>(s)] = Origen(Pixel(izq, arr)).first - mb.Datos(k).Izquierda;
        }
        return columnas;
    }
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
