// Play without a pointer: a board cursor that the arrows move, Return opening and Space marking as the
// primary and the secondary button do on the cursor's plot, and Escape or Ctrl+Q leaving as the exit button.
#include <algorithm>

#include "game/Minas.h"

namespace {

constexpr int16_t Ctrl = 2;
constexpr int16_t Alt = 4;

} // namespace

void Minas::Form_KeyDown(int16_t KeyCode, int16_t Shift, bool repetida) {
    namespace k = platform::keys;
    if (KeyCode == k::Escape || (KeyCode == 'Q' && (Shift & Ctrl))) {
        // A held key that closed the result window must not go on to end the game.
        if (!repetida) MBSalir_BotonAbajo(1);
        return;
    }
    if (Shift & (Ctrl | Alt)) return; // the desktop's shortcuts, not the board's
    const Tablero& t = Modelo();
    if (!reglas_.Activo() || !picTabla.Visible()) return;

    std::optional<Parcela> destino;
    const auto col = cursor_.col, fila = cursor_.fila;
    switch (KeyCode) {
    case k::Left: destino = Parcela{std::max<int16_t>(1, static_cast<int16_t>(col - 1)), fila}; break;
    case k::Right: destino = Parcela{std::min(t.Columnas, static_cast<int16_t>(col + 1)), fila}; break;
    case k::Up: destino = Parcela{col, std::max<int16_t>(1, static_cast<int16_t>(fila - 1))}; break;
    case k::Down: destino = Parcela{col, std::min(t.Filas, static_cast<int16_t>(fila + 1))}; break;
    case k::Home: destino = Parcela{1, fila}; break;
    case k::End: destino = Parcela{t.Columnas, fila}; break;
    case k::PageUp: destino = Parcela{col, 1}; break;
    case k::PageDown: destino = Parcela{col, t.Filas}; break;
    case k::Return:
    case k::Space:
        // Held, it opens or marks once, at its release.
        if (repetida) return;
        break;
    default: return;
    }
    // The first key shows where the cursor stands; only then do keys act on it.
    if (!cursorVisible_) {
        MostrarCursor(true);
        return;
    }
    if (destino) {
        MoverCursor(*destino);
        return;
    }
    if (teclaPulsada_) return; // the other of the two is held: one gesture at a time, as with one button
    teclaPulsada_ = KeyCode;
    const PuntoSuperficie c = Tablero::CentroDe(cursor_);
    picTabla_MouseDown(KeyCode == k::Return ? 1 : 2, 0, static_cast<float>(c.x), static_cast<float>(c.y));
}

void Minas::Form_KeyUp(int16_t KeyCode, int16_t /*Shift*/) {
    // A release whose press the board did not take (it closed the result window, or came before the
    // cursor showed) does nothing.
    if (KeyCode == 0 || KeyCode != teclaPulsada_) return;
    teclaPulsada_ = 0;
    // Where the cursor is now: moved away while the key was held, the press is let go as a pointer
    // released on another plot.
    const PuntoSuperficie c = Tablero::CentroDe(cursor_);
    picTabla_MouseUp(KeyCode == platform::keys::Return ? 1 : 2, 0, static_cast<float>(c.x), static_cast<float>(c.y));
}

void Minas::picTabla_MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
    // Moves during a held button reach the board from anywhere; only those over it count.
    if (X < 0 || Y < 0 || X >= static_cast<float>(picTabla.Width()) || Y >= static_cast<float>(picTabla.Height()))
        return;
    // A window that appears or closes under a resting pointer reports it where it was: not a move.
    const std::pair<float, float> aqui{X, Y};
    if (puntero_ == aqui) return;
    puntero_ = aqui;
    MostrarCursor(false);
}

void Minas::MostrarCursor(bool mostrar) {
    if (cursorVisible_ == mostrar) return;
    cursorVisible_ = mostrar;
    const auto i = static_cast<std::size_t>((cursor_.fila - 1) * Modelo().Columnas + (cursor_.col - 1));
    CopiarFicha(picTabla.Hdc(), cursor_.col, cursor_.fila, vistas_[i]);
}

void Minas::MoverCursor(Parcela destino) {
    if (destino == cursor_) return;
    const Parcela antes = cursor_;
    cursor_ = destino;
    const auto vista = [this](Parcela p) {
        return vistas_[static_cast<std::size_t>((p.fila - 1) * Modelo().Columnas + (p.col - 1))];
    };
    CopiarFicha(picTabla.Hdc(), antes.col, antes.fila, vista(antes));
    CopiarFicha(picTabla.Hdc(), destino.col, destino.fila, vista(destino));
}
