// The clock at the top right of the main window: the background is put back under it, then the time is
// written twice, a light shadow and the black text over it.
#include <algorithm>
#include <cstdio>

#include "game/Minas.h"

namespace {

// Puts the window's own background back over a rectangle: its colour, then its picture where it reaches.
void RestaurarFondo(platform::Form& FRM, const platform::Rect& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    platform::DeviceContext& dc = FRM.Hdc();
    dc.FillRect(r, FRM.BackColor());
    if (const platform::PicturePtr& fondo = FRM.Picture(); fondo && fondo->bitmap)
        dc.BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, *fondo->bitmap, r.left, r.top);
}

} // namespace

void Minas::PintarReloj(platform::Form& FRM, int16_t SegundosReloj, bool Reiniciar) {
    if (Reiniciar) ZonaReloj = {720, 3, 793, 65};
    if (SegundosReloj < 0) return;

    platform::DeviceContext& dc = FRM.Hdc();
    const platform::PicturePtr& fondo = FRM.Picture();
    const platform::Rect bloque{ZonaReloj.left, ZonaReloj.top, ZonaReloj.right + 1, ZonaReloj.bottom};
    bool bloqueDelCuadro = false;
    if (fondo && fondo->bitmap) {
        dc.BitBlt(bloque.left,
                  bloque.top,
                  bloque.right - bloque.left,
                  bloque.bottom - bloque.top,
                  *fondo->bitmap,
                  bloque.left,
                  bloque.top);
        bloqueDelCuadro = bloque.left >= 0 && bloque.top >= 0 && bloque.right <= fondo->bitmap->Width() &&
                          bloque.bottom <= fondo->bitmap->Height();
    }
    // From 10:00 on a time is wider than that block: what the previous one covered beyond it goes too.
    const bool dentro = HuellaReloj.left >= bloque.left && HuellaReloj.top >= bloque.top &&
                        HuellaReloj.right <= bloque.right && HuellaReloj.bottom <= bloque.bottom;
    if (!(bloqueDelCuadro && dentro)) RestaurarFondo(FRM, HuellaReloj);

    char texto[16];
    std::snprintf(texto, sizeof texto, "%d:%02d", SegundosReloj / 60, SegundosReloj % 60);

    // The display face writes 10:00 and later wider than the room from the zone's left to the window's
    // edge: such a time is moved left just enough to end, shadow included, inside the window and on the
    // background's picture, never beyond its plate.
    const platform::Size extension = dc.GetTextExtent(texto);
    const int32_t ancho = extension.width + 4;
    int32_t limite = FRM.ScaleWidth();
    if (fondo && fondo->bitmap) limite = std::min(limite, fondo->bitmap->Width());
    const int32_t x = std::min(ZonaReloj.left, limite - ancho);

    FRM.SetForeColor(platform::COLORREF{0x00B8E7E1});
    dc.TextOut(x + 4, ZonaReloj.top + 4, texto);
    FRM.SetForeColor(platform::COLORREF{0x00000000});
    dc.TextOut(x, ZonaReloj.top, texto);
    HuellaReloj = {x, ZonaReloj.top, x + ancho, ZonaReloj.top + 4 + extension.height};
    traza_.Reloj(texto);
}
