// The clock at the top right of the main window: the background is put back under it, then the time is
// written twice, a light shadow and the black text over it.
#include <cstdio>

#include "game/Minas.h"

void Minas::PintarReloj(platform::Form& FRM, int16_t SegundosReloj, bool Reiniciar) {
    if (Reiniciar) ZonaReloj = {720, 3, 793, 65};
    if (SegundosReloj < 0) return;

    platform::DeviceContext& dc = FRM.Hdc();
    if (const platform::PicturePtr& fondo = FRM.Picture(); fondo && fondo->bitmap) {
        dc.BitBlt(ZonaReloj.left, ZonaReloj.top, ZonaReloj.right - ZonaReloj.left + 1, ZonaReloj.bottom - ZonaReloj.top,
                  *fondo->bitmap, ZonaReloj.left, ZonaReloj.top);
    }
    char texto[16];
    std::snprintf(texto, sizeof texto, "%d:%02d", SegundosReloj / 60, SegundosReloj % 60);

    FRM.SetForeColor(platform::COLORREF{0x00B8E7E1});
    dc.TextOut(ZonaReloj.left + 4, ZonaReloj.top + 4, texto);
    FRM.SetForeColor(platform::COLORREF{0x00000000});
    dc.TextOut(ZonaReloj.left, ZonaReloj.top, texto);
    FRM.Invalidate();
    traza_.Reloj(texto);
}
