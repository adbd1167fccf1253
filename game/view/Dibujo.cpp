// Board presentation: one tile onto one plot, a plot from its state, and the whole board with its grid.
#include "game/Minas.h"

// Paints the board on three levels: one tile, one plot as the rules see it, and the whole board
// with its grid. Tiles come out of one sheet bitmap through a temporary memory context, and the
// cursor frame goes on straight after the copy, so redrawing the cursor's plot keeps the frame.
// Drawing through DibujarFicha also records the tile in vistas_, but only for positions on the
// board, while the trace gets every call.
void Minas::DibujarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, Ficha ficha) {
    CopiarFicha(destino, col, fila, ficha);
    if (col >= 1 && col <= Modelo().Columnas && fila >= 1 && fila <= Modelo().Filas) {
        // Positions count from 1 and the array is row-major from 0: with 9 columns, col 3 of fila
        // 2 lands at index 9 + 2 = 11.
        vistas_[static_cast<std::size_t>((fila - 1) * Modelo().Columnas + (col - 1))] = ficha;
    }
    traza_.Ficha(col, fila, ficha.col, ficha.fila);
}

void Minas::CopiarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, Ficha ficha) {
    platform::DeviceContext memoria = platform::DeviceContext::CreateCompatible(picTabla.Hdc());
    const platform::PicturePtr& hoja = picGraf.Picture();
    // Without a sheet, SelectBitmap gets null, keeps the context's own 1x1 bitmap and returns
    // null, so the restoring call below changes nothing either.
    auto anterior = memoria.SelectBitmap(hoja ? hoja->bitmap : nullptr);
    // Sheet positions count from 0, unlike plots: with 50-pixel tiles, ficha col 2, fila 1 is read
    // from (100, 50).
    destino.BitBlt(Tablero::IzquierdaDe(col),
                   Tablero::ArribaDe(fila),
                   Tablero::LadoFicha,
                   Tablero::LadoFicha,
                   memoria,
                   ficha.col * Tablero::LadoFicha,
                   ficha.fila * Tablero::LadoFicha);
    memoria.SelectBitmap(std::move(anterior));
    if (cursorVisible_ && cursor_ == Parcela{col, fila}) PintarCursor(destino, col, fila);
}

void Minas::PintarCursor(platform::DeviceContext& destino, int16_t col, int16_t fila) {
    // An ember's glow between two dark rims, inside the tile's own 50 pixels: the dark rims read on sand
    // and on the green forest, the glow on the burnt ground; the grid and the neighbours stay as they are.
    static constexpr platform::COLORREF anillos[] = {platform::COLORREF{0x0014243A},
                                                     platform::COLORREF{0x003DC8FF},
                                                     platform::COLORREF{0x001A8CFF},
                                                     platform::COLORREF{0x0014243A}};
    const int32_t x = Tablero::IzquierdaDe(col), y = Tablero::ArribaDe(fila);
    for (int32_t i = 0; i < 4; ++i) {
        // Ring i is inset by i pixels; c and d are exclusive. For a 50-pixel tile at x = 100, ring
        // 0 covers columns 100 to 149 and ring 3 covers 103 to 146.
        const int32_t a = x + i, b = y + i, c = x + Tablero::LadoFicha - i, d = y + Tablero::LadoFicha - i;
        destino.FillRect({a, b, c, b + 1}, anillos[i]);
        destino.FillRect({a, d - 1, c, d}, anillos[i]);
        destino.FillRect({a, b + 1, a + 1, d - 1}, anillos[i]);
        destino.FillRect({c - 1, b + 1, c, d - 1}, anillos[i]);
    }
}

void Minas::DibujarParcela(platform::DeviceContext& destino, int16_t col, int16_t fila) {
    DibujarFicha(destino, col, fila, reglas_.FichaDe({col, fila}));
}

void Minas::DibujarTablero() {
    const Tablero& t = Modelo();
    platform::DeviceContext dc = picTabla.GetDC();
    for (int16_t fila = 1; fila <= t.Filas; ++fila)
        for (int16_t col = 1; col <= t.Columnas; ++col) DibujarParcela(dc, col, fila);

    const platform::Pen rejilla{platform::Pen::Style::Solid, 1, platform::COLORREF{0x00A4D8D8}};
    const platform::Pen anterior = dc.SelectPen(rejilla);
    const int32_t ancho = t.Columnas * Tablero::Paso, alto = t.Filas * Tablero::Paso;
    for (int32_t i = 0; i <= t.Columnas; ++i) {
        dc.MoveTo(Tablero::Paso * i, 0);
        dc.LineTo(Tablero::Paso * i, alto);
    }
    for (int32_t j = 0; j <= t.Filas; ++j) {
        dc.MoveTo(0, Tablero::Paso * j);
        dc.LineTo(ancho, Tablero::Paso * j);
    }
    dc.SelectPen(anterior);
    traza_.Rejilla();
}
