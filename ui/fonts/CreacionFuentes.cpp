// The font objects, device fonts and window fonts that the font manager builds from its entries, and the
// size factor that adapts the sizes to a screen whose text measures wider or narrower than expected.

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Form.h"
#include "support/Errores.h"
#include "support/Numeros.h"
#include "ui/fonts/GestorFuentes.h"

namespace {

constexpr std::int16_t FwNormal = 400;
constexpr std::int16_t FwBold = 700;
constexpr float TamañoOmitido = 12; // points, for a device font without a size
constexpr int PuntosPorPulgada = 72;
constexpr int TamañoMuestra = 14;  // points
constexpr int AnchoEsperado = 134; // pixels of the sample in 14-point Arial
constexpr int Tolerancia = 10;
constexpr std::string_view Muestra = "Murcielago veloz";

float ASingle(double valor) {
    if (!(std::fabs(valor) <= FLT_MAX)) throw support::ErrorDesbordamiento();
    return static_cast<float>(valor);
}

// A style value as a 16-bit integer: true gives -1, fractions round half to even.
std::int16_t Entero16(const Opcional& valor) { return valor ? support::AInt16(valor->Numero()) : 0; }

bool Verdad(const Opcional& valor) { return valor && valor->Verdad(); }

} // namespace

float GestorFuentes::TamañoEscalado(const Valor& PTam) const {
    if (factorTamaño_ == 0) return ASingle(PTam.Numero());
    return ASingle(static_cast<double>(factorTamaño_) * PTam.Numero());
}

platform::StdFont GestorFuentes::Fuente(std::int16_t idF, const Opcional& PTam, const Opcional& PBold,
                                        const Opcional& PItalic, const Opcional& PSubrayado) const {
    platform::StdFont fuente;
    const EntradaFuente* entrada = Buscar(idF);
    if (!entrada) return fuente;
    fuente.Name = entrada->Nombre;
    if (PTam) fuente.Size = TamañoEscalado(*PTam);
    fuente.Bold = Verdad(PBold);
    fuente.Weight = fuente.Bold ? FwBold : FwNormal;
    fuente.Italic = Verdad(PItalic);
    fuente.Underline = Verdad(PSubrayado);
    fuente.Name = entrada->Nombre;
    if (PTam) fuente.Size = TamañoEscalado(*PTam);
    return fuente;
}

void GestorFuentes::EstablecerFuenteForm(platform::Form& Frm, std::int16_t idF, const Opcional& PTam,
                                         const Opcional& PBold, const Opcional& PItalic,
                                         const Opcional& PSubrayado) const {
    const EntradaFuente* entrada = Buscar(idF);
    if (!entrada) return;
    // One property at a time, so that a value that fails to convert leaves the earlier ones in place.
    const auto cambiar = [&Frm](auto&& cambio) {
        platform::StdFont fuente = Frm.Font();
        cambio(fuente);
        Frm.SetFont(fuente);
    };
    cambiar([&](platform::StdFont& f) { f.Name = entrada->Nombre; });
    if (PTam) {
        const float tamaño = TamañoEscalado(*PTam);
        cambiar([&](platform::StdFont& f) { f.Size = tamaño; });
    }
    const bool negrita = Verdad(PBold);
    // The system's font object ties Weight to Bold; ours does not, and a weight left at 700 would still
    // draw a face that has just been turned non-bold.
    cambiar([&](platform::StdFont& f) {
        f.Bold = negrita;
        f.Weight = negrita ? FwBold : FwNormal;
    });
    const bool cursiva = Verdad(PItalic);
    cambiar([&](platform::StdFont& f) { f.Italic = cursiva; });
    const bool subrayada = Verdad(PSubrayado);
    cambiar([&](platform::StdFont& f) { f.Underline = subrayada; });
    cambiar([&](platform::StdFont& f) { f.Name = entrada->Nombre; });
    if (PTam) {
        const float tamaño = TamañoEscalado(*PTam);
        cambiar([&](platform::StdFont& f) { f.Size = tamaño; });
    }
}

void GestorFuentes::CambiarFuenteAPI(platform::DeviceContext& DC, std::int16_t idF, const Opcional& PTam,
                                     const Opcional& PBold, const Opcional& PItalic, const Opcional& PSubrayado,
                                     const Opcional& PTachado) const {
    const EntradaFuente* entrada = Buscar(idF);
    if (!entrada) return;
    const float tamaño = PTam ? ASingle(PTam->Numero()) : TamañoOmitido;
    const std::int16_t negrita = Entero16(PBold);
    const std::int16_t cursiva = Entero16(PItalic);
    const std::int16_t subrayada = Entero16(PSubrayado);
    const std::int16_t tachada = Entero16(PTachado);
    const int y = DC.GetDeviceCaps(platform::LOGPIXELSY);
    const std::int32_t p = support::AInt32(static_cast<double>(tamaño) * y);
    const std::int16_t altura = support::AInt16(-static_cast<long long>(p / PuntosPorPulgada));

    platform::LogFont descripcion;
    descripcion.height = altura;
    descripcion.weight = negrita != 0 ? FwBold : FwNormal;
    descripcion.italic = cursiva != 0;
    descripcion.underline = subrayada != 0;
    descripcion.strikeOut = tachada != 0;
    descripcion.faceName = entrada->Nombre;
    // The font this replaces is released with the last reference to it.
    DC.SelectFont(platform::CreateDeviceFont(descripcion));
}

float GestorFuentes::AjustarTamañoBase() {
    std::int32_t ancho = 0;
    {
        platform::DeviceContext memoria = [this] {
            const platform::DeviceContext escritorio = ContextoEscritorio();
            return platform::DeviceContext::CreateCompatible(escritorio);
        }();
        const int y = memoria.GetDeviceCaps(platform::LOGPIXELSY);
        platform::LogFont arial;
        arial.height = -((TamañoMuestra * y) / PuntosPorPulgada);
        arial.weight = FwNormal;
        arial.faceName = "Arial";
        const platform::DeviceFontPtr anterior = memoria.SelectFont(platform::CreateDeviceFont(arial));
        ancho = MedirMuestra(memoria, Muestra);
        memoria.SelectFont(anterior);
    }
    if (std::abs(ancho - AnchoEsperado) < Tolerancia) {
        factorTamaño_ = 0;
    } else if (ancho <= 0) {
        // Nothing measured (no usable face): scaling by 134/0 would ruin every later size.
        factorTamaño_ = 0;
    } else {
        factorTamaño_ = static_cast<float>(static_cast<double>(AnchoEsperado) / ancho);
    }
    return static_cast<float>(ancho);
}

platform::DeviceContext GestorFuentes::ContextoEscritorio() {
    return platform::DeviceContext(std::make_shared<platform::Bitmap>(1, 1));
}

std::int32_t GestorFuentes::MedirMuestra(const platform::DeviceContext& dc, std::string_view muestra) {
    return dc.GetTextExtent(muestra).width;
}
