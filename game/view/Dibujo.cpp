// Board presentation: one tile onto one plot, a plot from its state, and the whole board with its grid.
#include "game/Minas.h"

void Minas::DibujarFicha(platform::DeviceContext& destino, int16_t col, int16_t fila, Ficha ficha) {
    platform::DeviceContext memoria = platform::DeviceContext::CreateCompatible(picTabla.Hdc());
    const platform::PicturePtr& hoja = picGraf.Picture();
    auto anterior = memoria.SelectBitmap(hoja ? hoja->bitmap : nullptr);
    destino.BitBlt(Tablero::IzquierdaDe(col),
                   Tablero::ArribaDe(fila),
                   Tablero::LadoFicha,
                   Tablero::LadoFicha,
                   memoria,
                   ficha.col * Tablero::LadoFicha,
                   ficha.fila * Tablero::LadoFicha);
    memoria.SelectBitmap(std::move(anterior));
    traza_.Ficha(col, fila, ficha.col, ficha.fila);
}

void Minas::DibujarParcela(platform::DeviceContext& destino, int16_t col, int16_t fila) {
    if (col == 0 && fila == 0) return;
    const Tablero& t = modelo_;
    switch (t.Estado(col, fila)) {
    case EstadoParcela::Cubierta: DibujarFicha(destino, col, fila, fichas::Bosque); break;
    case EstadoParcela::Marcada: DibujarFicha(destino, col, fila, fichas::Marca); break;
    case EstadoParcela::Descubierta:
        if (t.Contenido(col, fila) == Objeto::Incendio) {
            DibujarFicha(destino, col, fila, fichas::Llamas);
        } else {
            DibujarFicha(destino, col, fila, fichas::Abierta(t.IncendiosVecinos(col, fila)));
        }
        break;
    }
}

void Minas::DibujarTablero() {
    const Tablero& t = modelo_;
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
