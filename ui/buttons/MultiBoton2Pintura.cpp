// The button set's painter: each button is copied straight from its face of the picture onto the host
// window, clipped to its outline, with its label on top. No drawing object outlives a call.

#include "ui/buttons/MultiBoton2.h"

#include "support/Errores.h"
#include "ui/buttons/Caracteres.h"

namespace {

// A memory context holding the picture's bitmap, at the resolution of the context it is copied to. Made
// straight over the picture: the compatible context's own first bitmap would be made and put back for every
// button painted, and never drawn on.
class ContextoImagen {
public:
    ContextoImagen(const platform::DeviceContext& como, const platform::Picture& imagen)
        : dc_(imagen.bitmap, como.GetDeviceCaps(platform::LOGPIXELSX), como.GetDeviceCaps(platform::LOGPIXELSY)) {}
    ContextoImagen(const ContextoImagen&) = delete;
    ContextoImagen& operator=(const ContextoImagen&) = delete;
    const platform::DeviceContext& Dc() const { return dc_; }

private:
    platform::DeviceContext dc_;
};

} // namespace

bool MultiBoton2::VentanaViva() const {
    // The subscriptions die with the events of the window they were made on, so for that window they also
    // tell whether it still exists. A window set into Frm by the caller is taken on trust.
    return Frm != nullptr && (Frm != suscrito_ || suscripcionAbajo_.Active());
}

bool MultiBoton2::HayVentana() const { return hWnd > 0 && VentanaViva(); }

platform::DeviceContext MultiBoton2::ContextoVentana() const {
    if (VentanaViva()) return Frm->GetDC();
    // Not bound yet: the picture size is still converted at the screen's resolution.
    return platform::DeviceContext(std::make_shared<platform::Bitmap>(1, 1));
}

EstadoVisual MultiBoton2::CaraDe(const DatosBoton& b) const {
    if (b.DobleEstado && b.Marcado && b.EstadoVisual != EstadoVisual::EstadoDesactivado) {
        return EstadoVisual::EstadoHundido;
    }
    return b.EstadoVisual;
}

void MultiBoton2::Pintar() {
    if (!HayVentana() || !Activo) return;
    auto dc = Frm->GetDC();

    if (PintarCompleto && !Transparente) {
        if (!Imagen_) throw support::ErrorObjetoNoExiste();
        ContextoImagen memoria(dc, *Imagen_);
        dc.BitBlt(Zona.Left, Zona.Top, AnchoCara, AltoCara, memoria.Dc(), DespEstado[0], 0);
    }

    for (std::int16_t k = 1; k <= NumBotones_; ++k) PintarBoton(k, &dc);
}

void MultiBoton2::PintarBoton(std::int16_t k, platform::DeviceContext* dc) {
    const DatosBoton& b = Boton(k);
    if (b.Invisible) return;
    if (!HayVentana() || !Activo) return;

    std::optional<platform::DeviceContext> propio;
    if (dc == nullptr) {
        propio.emplace(Frm->GetDC());
        dc = &*propio;
    }

    if (!b.Polilinea.empty()) {
        const auto region = RegionBoton(k);
        dc->SelectClipRegion(region ? &*region : nullptr);
    }

    const auto cara = static_cast<std::size_t>(CaraDe(b));
    const std::int32_t x = multiboton2::Sumar32(Zona.Left, b.Izquierda);
    const std::int32_t y = multiboton2::Sumar32(Zona.Top, b.Arriba);

    if (!Transparente) {
        if (!Imagen_) throw support::ErrorObjetoNoExiste();
        ContextoImagen memoria(*dc, *Imagen_);
        dc->BitBlt(x, y, b.Ancho, b.Alto, memoria.Dc(), multiboton2::Sumar32(DespEstado[cara], b.Izquierda), b.Arriba);
    }

    if (HayEtiquetas && PintarTextoEncima && !b.Etiqueta.empty()) {
        const platform::Rect rect{x, y, multiboton2::Sumar32(x, b.Ancho), multiboton2::Sumar32(y, b.Alto)};
        dc->DrawText(b.Etiqueta, rect, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    }

    if (!b.Polilinea.empty()) {
        const auto todo = platform::Region::Rectangle(0, 0, Frm->ScaleWidth(), Frm->ScaleHeight());
        dc->SelectClipRegion(&todo);
    }
}
