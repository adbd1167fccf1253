// The button set's pointer machine: hit testing, the button states under the pointer, the pointer shape and
// the events. The painter only shows what this machine decides.

#include "ui/buttons/MultiBoton2.h"

#include "platform/forms/Application.h"
#include "support/Numeros.h"
#include "ui/buttons/Caracteres.h"

namespace {

constexpr std::int32_t reinicio = -999;

void PunteroNormal(const platform::Form& frm) {
    frm.App().GetScreen().SetMousePointer(platform::PointerShape::Default);
}

void PunteroPropio(const platform::Form& frm, const platform::PicturePtr& imagen) {
    auto& pantalla = frm.App().GetScreen();
    pantalla.SetMouseIcon(imagen);
    pantalla.SetMousePointer(platform::PointerShape::Custom);
}

bool Reacciona(const DatosBoton& b) {
    return b.EstadoVisual != EstadoVisual::EstadoDesactivado && !b.Invisible && !b.Bloqueado;
}

} // namespace

std::int16_t MultiBoton2::BotonCoordenadas(std::int32_t X, std::int32_t Y) const {
    if (NumBotones_ == 0) return 0;
    if (X < Zona.Left || X > Zona.Right || Y < Zona.Top || Y > Zona.Bottom) return 0;

    for (std::int16_t i = 1; i <= NumBotones_; ++i) {
        const DatosBoton& b = Boton(i);
        if (!b.Polilinea.empty()) {
            const auto region = RegionBoton(i);
            if (region && region->Contains(X, Y)) return i;
        } else {
            const std::int32_t izq = multiboton2::Sumar32(Zona.Left, b.Izquierda);
            const std::int32_t arr = multiboton2::Sumar32(Zona.Top, b.Arriba);
            // Every edge of the rectangle lies outside the button.
            if (izq < X && X < multiboton2::Sumar32(izq, b.Ancho) && arr < Y && Y < multiboton2::Sumar32(arr, b.Alto)) {
                return i;
            }
        }
    }
    return 0;
}

std::int16_t MultiBoton2::ActuarControl(std::int32_t X, std::int32_t Y, bool Accion) {
    if (X == reinicio && Y == reinicio) {
        ReiniciarPuntero();
        return 0;
    }
    if (NumBotones_ == 0 || !Activo) return 0;

    const std::int16_t h = BotonCoordenadas(X, Y);
    std::int16_t r = h;

    if (!Accion && Foco != 0) {
        // The toggle belongs to the button that was pressed: only when the pointer is back over that same
        // button, and it still holds the pointer, does the release toggle it.
        if (PulsadoDoble != 0 && PulsadoDoble == h && Foco == h) {
            DatosBoton& f = Boton(Foco);
            if (f.Marcado && SoloUnoPulsado) {
                r = 0; // an option that is on is not turned off by clicking it
                // The press is answered: left pending, every later move over the button would be taken for
                // its release again, and the button would blink and report leaving while the pointer rests.
                PulsadoDoble = 0;
            } else {
                f.Marcado = !f.Marcado;
                if (SoloUnoPulsado && f.Marcado) SoltarOtros(Foco);
                f.EstadoVisual = f.Sensible ? EstadoVisual::EstadoResaltado : EstadoVisual::EstadoNormal;
                PintarBoton(Foco);
                PulsadoDoble = 0;
            }
        }
        if (r != Foco) SoltarFoco();
    }

    if (r == 0) return 0;
    DatosBoton& b = Boton(r);
    if (!Reacciona(b)) return 0;

    if (Accion) {
        b.EstadoVisual = EstadoVisual::EstadoHundido;
        PintarBoton(r);
        Foco = static_cast<std::uint8_t>(r);
        if (b.DobleEstado) PulsadoDoble = static_cast<std::uint8_t>(r);
        return r;
    }

    if (b.Sensible) {
        if (b.EstadoVisual == EstadoVisual::EstadoResaltado) return r;
        b.EstadoVisual = EstadoVisual::EstadoResaltado;
        PintarBoton(r);
        Foco = static_cast<std::uint8_t>(r);
        PunteroPropio(*Frm, ImagenCursor);
        return r;
    }

    if (Foco != 0) {
        DatosBoton& f = Boton(Foco);
        f.EstadoVisual = EstadoVisual::EstadoNormal;
        PintarBoton(Foco);
        Foco = 0;
    } else {
        Foco = static_cast<std::uint8_t>(r);
    }
    return r;
}

// The button that holds the pointer lets it go: its normal face (unless disabled), the default pointer.
void MultiBoton2::SoltarFoco() {
    DatosBoton& f = Boton(Foco);
    if (f.EstadoVisual != EstadoVisual::EstadoDesactivado) f.EstadoVisual = EstadoVisual::EstadoNormal;
    PintarBoton(Foco);
    Foco = 0;
    PunteroNormal(*Frm);
}

// After a raise only the named field updates may follow, and only while the set still exists: a handler
// may close the host window and destroy the set with it.

void MultiBoton2::Frm_MouseDown(std::int16_t Button, std::int16_t /*Shift*/, float X, float Y) {
    if (Button == 2 || !Activo) return;
    const std::int16_t r = ActuarControl(support::AInt32(X), support::AInt32(Y), true);
    if (r > 0) {
        UltimoAbajo = r;
        BotonAbajo.Raise(r);
    }
}

void MultiBoton2::Frm_MouseMove(std::int16_t Button, std::int16_t /*Shift*/, float X, float Y) {
    if (!Activo || Button != 0) return;
    const std::int16_t r = ActuarControl(support::AInt32(X), support::AInt32(Y), false);
    const auto vivo = vivo_;
    if (r == 0 && EnBoton) PerderFoco.Raise();
    if (r > 0) MoverBoton.Raise(r);
    if (!*vivo) return;
    EnBoton = r > 0;
}

void MultiBoton2::Frm_MouseUp(std::int16_t Button, std::int16_t /*Shift*/, float X, float Y) {
    if (Button == 2 || !Activo) return;
    const std::int16_t r = ActuarControl(support::AInt32(X), support::AInt32(Y), false);
    const auto vivo = vivo_;
    if (r > 0 && r == UltimoAbajo) BotonArriba.Raise(r);
    if (!*vivo) return;
    UltimoAbajo = 0;
}

// The host window no longer sees the pointer (it went onto a child surface, into another window or off
// the window, or the window is closing), so no move off the button will ever come: the set lets go as
// such a move would.
void MultiBoton2::Frm_MouseLeave() {
    if (!Activo || NumBotones_ == 0) return;
    if (Foco != 0) SoltarFoco();
    const auto vivo = vivo_;
    if (EnBoton) PerderFoco.Raise();
    if (!*vivo) return;
    EnBoton = false;
}
