// The board model: arrays, queries, random draws, dealing and the hint.
#include "game/Tablero.h"

#include <cmath>

#include "support/Errores.h"

// Only the sizes are set here; the plots exist after CrearArrays. The random source is held by
// reference and must outlive the board.
Tablero::Tablero(const Medidas& m, FuenteAzar& azar)
    : Columnas(m.Columnas), Filas(m.Filas), NumIncendios(m.NumIncendios), NumDinamitas(m.NumDinamitas),
      NumBuhos(m.NumBuhos), azar_(azar) {}

void Tablero::CrearArrays() {
    const size_t n = static_cast<size_t>(Columnas) * static_cast<size_t>(Filas);
    estado_.assign(n, EstadoParcela::Cubierta);
    contenido_.assign(n, Objeto::Nada);
}

// The one bounds check behind Estado and Contenido. The test for empty arrays makes access before
// CrearArrays throw instead of reading past the end.
size_t Tablero::Posicion(int16_t col, int16_t fila) const {
    if (estado_.empty() || col < 1 || col > Columnas || fila < 1 || fila > Filas) {
        throw support::ErrorFueraDeRango("Subíndice fuera del intervalo");
    }
    // Storage runs down the columns, whereas IndiceDe runs along the rows, so the two numbers must
    // not be mixed. On a board of 10 columns by 8 rows, column 3, row 2 is stored at 2 * 8 + 1 =
    // 17 but has index 1 * 10 + 2 = 12.
    return static_cast<size_t>(col - 1) * static_cast<size_t>(Filas) + static_cast<size_t>(fila - 1);
}

EstadoParcela& Tablero::Estado(int16_t col, int16_t fila) { return estado_[Posicion(col, fila)]; }
EstadoParcela Tablero::Estado(int16_t col, int16_t fila) const { return estado_[Posicion(col, fila)]; }
Objeto& Tablero::Contenido(int16_t col, int16_t fila) { return contenido_[Posicion(col, fila)]; }
Objeto Tablero::Contenido(int16_t col, int16_t fila) const { return contenido_[Posicion(col, fila)]; }

bool Tablero::EsIncendio(int16_t col, int16_t fila) const {
    // Answers off the board instead of letting Contenido throw, so IncendiosVecinos can count
    // around edge plots without checks of its own.
    if (col < 1 || col > Columnas || fila < 1 || fila > Filas) return false;
    return Contenido(col, fila) == Objeto::Incendio;
}

int16_t Tablero::IncendiosVecinos(int16_t col, int16_t fila) const {
    int16_t n = 0;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int df = -1; df <= 1; ++df) {
            if ((dc != 0 || df != 0) && EsIncendio(static_cast<int16_t>(col + dc), static_cast<int16_t>(fila + df))) {
                ++n;
            }
        }
    }
    return n;
}

void Tablero::QuitarObjeto(int16_t col, int16_t fila) { Contenido(col, fila) = Objeto::Nada; }
void Tablero::Descubrir(int16_t col, int16_t fila) { Estado(col, fila) = EstadoParcela::Descubierta; }

// Counts from 0 along the rows; ColumnaDe and FilaDe undo it. With 10 columns, index 12 gives
// column 12 % 10 + 1 = 3 and row 12 / 10 + 1 = 2.
int16_t Tablero::IndiceDe(int16_t col, int16_t fila) const {
    return static_cast<int16_t>((fila - 1) * Columnas + (col - 1));
}
int16_t Tablero::ColumnaDe(int16_t indice) const { return static_cast<int16_t>(indice % Columnas + 1); }
int16_t Tablero::FilaDe(int16_t indice) const { return static_cast<int16_t>(indice / Columnas + 1); }

int16_t Tablero::Aleatorio(int16_t minimo, int16_t maximo) {
    const float r = azar_.Siguiente();
    const float amplitud = static_cast<float>(maximo - minimo + 1);
    const float producto = amplitud * r;
    // For 1 to 10 and r = 0.57, 5.7 + 1 = 6.7 gives 6.
    const float valor = std::floor(producto + static_cast<float>(minimo));
    // Written as a negation so that a NaN, which fails both comparisons, throws too instead of
    // reaching the cast.
    if (!(valor >= -32768.0f && valor <= 32767.0f)) throw support::ErrorDesbordamiento();
    return static_cast<int16_t>(valor);
}

// Needs at least cantidad covered plots without an object, since each item is drawn again until it
// lands on one. Each try draws the column and then the row; changing that order deals another
// board from the same random numbers.
void Tablero::ColocarObjetos(Objeto tipo, int16_t cantidad) {
    for (int16_t i = 1; i <= cantidad; ++i) {
        for (;;) {
            const int16_t col = Aleatorio(1, Columnas);
            const int16_t fila = Aleatorio(1, Filas);
            if (Contenido(col, fila) == Objeto::Nada && Estado(col, fila) == EstadoParcela::Cubierta) {
                Contenido(col, fila) = tipo;
                break;
            }
        }
    }
}

bool Tablero::Calificada(int16_t col, int16_t fila, bool sinVecinos) const {
    if (Estado(col, fila) != EstadoParcela::Cubierta) return false;
    const Objeto o = Contenido(col, fila);
    // An owl does not disqualify a plot, so the hint may point at one.
    if (o == Objeto::Incendio || o == Objeto::Dinamita) return false;
    return !sinVecinos || IncendiosVecinos(col, fila) == 0;
}

std::optional<int16_t> Tablero::ElegirPista(bool sinVecinos) {
    int16_t ultimo = 0;
    for (int32_t intento = 1; intento <= MaxIntentosPista; ++intento) {
        const int16_t col = Aleatorio(1, Columnas);
        const int16_t fila = Aleatorio(1, Filas);
        if (Calificada(col, fila, sinVecinos)) return IndiceDe(col, fila);
        // Remembered so that the round below starts after the last random miss, not always at the
        // first plot.
        ultimo = IndiceDe(col, fila);
    }
    // So many misses mean hardly any plot qualifies, perhaps none: one round over the board settles it.
    const int32_t total = Columnas * Filas;
    for (int32_t paso = 1; paso <= total; ++paso) {
        // With 80 plots and a last miss at 78, the round visits 79, 0, 1 and so on, and ends at 78
        // itself.
        const auto i = static_cast<int16_t>((ultimo + paso) % total);
        if (Calificada(ColumnaDe(i), FilaDe(i), sinVecinos)) return i;
    }
    return std::nullopt;
}

// The game is won when each plot is open or is a marked fire. A fire left unmarked or a mark on a
// plot without fire keeps it going.
bool Tablero::TodoResuelto() const {
    for (int16_t fila = 1; fila <= Filas; ++fila) {
        for (int16_t col = 1; col <= Columnas; ++col) {
            const EstadoParcela e = Estado(col, fila);
            if (e == EstadoParcela::Cubierta) return false;
            if (e == EstadoParcela::Marcada && Contenido(col, fila) != Objeto::Incendio) return false;
        }
    }
    return true;
}

bool Tablero::QuedaIncendioOculto() const {
    for (int16_t fila = 1; fila <= Filas; ++fila) {
        for (int16_t col = 1; col <= Columnas; ++col) {
            // A marked fire does not count as hidden, matching the test in ElegirIncendioOculto.
            if (Estado(col, fila) == EstadoParcela::Cubierta && Contenido(col, fila) == Objeto::Incendio) {
                return true;
            }
        }
    }
    return false;
}

int16_t Tablero::ElegirIncendioOculto() {
    auto oculto = [this](int16_t col, int16_t fila) {
        return Contenido(col, fila) == Objeto::Incendio && Estado(col, fila) == EstadoParcela::Cubierta;
    };
    int16_t col = 0, fila = 0;
    for (int16_t intento = 1; intento <= 51; ++intento) {
        col = Aleatorio(1, Columnas);
        fila = Aleatorio(1, Filas);
        if (oculto(col, fila)) return IndiceDe(col, fila);
    }
    const int32_t total = Columnas * Filas;
    int32_t i = IndiceDe(col, fila);
    // The caller guarantees a hidden fire; the round is bounded all the same.
    for (int32_t paso = 1; paso <= total; ++paso) {
        // Steps before testing, since the starting plot has just failed; the last step comes back
        // to it.
        i = (i + 1) % total;
        if (oculto(ColumnaDe(static_cast<int16_t>(i)), FilaDe(static_cast<int16_t>(i)))) {
            return static_cast<int16_t>(i);
        }
    }
    throw support::ErrorFueraDeRango("No queda ningún incendio oculto");
}

std::optional<int16_t> Tablero::ParcelaDePixel(float v, int16_t limite) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(static_cast<double>(v)); // default rounding: halves to even
    // Pixel 50 gives plot 1 and pixel 51 plot 2. A value of 50.5 is halfway, rounds to the even 50
    // and stays in plot 1.
    const double parcela = std::trunc(r / Paso) + 1.0;
    // Compared while still a double, so that a huge coordinate is turned away before the cast to
    // 16 bits could spoil it.
    if (parcela < 1.0 || parcela > limite) return std::nullopt;
    return static_cast<int16_t>(parcela);
}

std::optional<Parcela> Tablero::ParcelaEn(float x, float y) const {
    const auto col = ParcelaDePixel(x, Columnas);
    const auto fila = ParcelaDePixel(y, Filas);
    if (!col || !fila) return std::nullopt;
    return Parcela{*col, *fila};
}
