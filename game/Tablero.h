// The board model of one game: what every plot hides and shows, the running game state, the random
// draws, the dealing, the hint and the geometry of the board surface. It knows nothing of windows, so a
// board can be dealt and queried on its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/Traza.h"

enum class EstadoParcela : int16_t { Cubierta = 0, Marcada = 1, Descubierta = 2 };
enum class Objeto : int16_t { Nada = 0, Incendio = 1, Dinamita = 2, Buho = 3 };

// The game's own random source: a generator whose state keeps running while the clock is mixed into it
// at every draw, so draws made within one clock tick still differ.
class FuenteAzarReloj : public FuenteAzar {
public:
    FuenteAzarReloj();
    float Siguiente() override;

private:
    uint64_t estado_;
};

class Tablero {
public:
    static constexpr int16_t Paso = 51;        // pixel pitch of the plots
    static constexpr int16_t LadoFicha = 50;
    // Random tries of ElegirPista before it falls back to scanning the board.
    static constexpr int32_t MaxIntentosPista = 1000;

    explicit Tablero(FuenteAzar* azar = nullptr); // null: a FuenteAzarReloj of its own
    Tablero(const Tablero&) = delete;
    Tablero& operator=(const Tablero&) = delete;

    // Sizes and counts, fixed when the window loads.
    int16_t Columnas = 0;
    int16_t Filas = 0;
    int16_t NumIncendios = 0;
    int16_t NumDinamitas = 0;
    int16_t NumBuhos = 0;

    // Game state.
    bool JuegoActivo = false;
    int16_t Segundos = 0;
    int16_t DinamitaCol = 0, DinamitaFila = 0;
    int16_t Mecha = 0;
    int16_t BuhoCol = 0, BuhoFila = 0;
    int16_t BuhoObjetivo = 0;       // linear index, meaningful while BuhoPendiente
    bool BuhoPendiente = false;
    int16_t BuhoPasos = 0;
    int16_t PistaCol = 0, PistaFila = 0;
    int16_t PulsadaCol = 0, PulsadaFila = 0;

    // Estado and Contenido, [1..Columnas][1..Filas], created afresh and all 0. Before that, and for a plot
    // off the board, the accessors throw support::ErrorFueraDeRango.
    void CrearArrays();
    bool ArraysCreados() const { return !estado_.empty(); }
    EstadoParcela& Estado(int16_t col, int16_t fila);
    EstadoParcela Estado(int16_t col, int16_t fila) const;
    Objeto& Contenido(int16_t col, int16_t fila);
    Objeto Contenido(int16_t col, int16_t fila) const;

    bool EsIncendio(int16_t col, int16_t fila) const; // any position; off the board is no fire
    int16_t IncendiosVecinos(int16_t col, int16_t fila) const;
    void QuitarObjeto(int16_t col, int16_t fila);
    void Descubrir(int16_t col, int16_t fila);

    int16_t IndiceDe(int16_t col, int16_t fila) const;
    int16_t ColumnaDe(int16_t indice) const;
    int16_t FilaDe(int16_t indice) const;

    // floor((highest - lowest + 1) * r + lowest) in single precision, r from the random source.
    int16_t Aleatorio(int16_t minimo, int16_t maximo);
    void ColocarObjetos(Objeto tipo, int16_t cantidad);
    // The linear index of a covered plot without fire or dynamite (and, sinVecinos, without burning
    // neighbour); none when no plot qualifies at all.
    std::optional<int16_t> ElegirPista(bool sinVecinos);

    bool TodoResuelto() const;
    bool QuedaIncendioOculto() const;
    int16_t ElegirIncendioOculto(); // only while QuedaIncendioOculto

    // Geometry of the board surface.
    static int32_t IzquierdaDe(int16_t col) { return (col - 1) * Paso + 1; }
    static int32_t ArribaDe(int16_t fila) { return (fila - 1) * Paso + 1; }
    int32_t AnchoSuperficie() const { return Columnas * Paso + 2; }
    int32_t AltoSuperficie() const { return Filas * Paso + 2; }
    // (R(v) div 51) + 1, R rounding halves to even; none when that is below 1 or above limite (which
    // covers every value too large for 16 bits) or v is not a number.
    static std::optional<int16_t> ParcelaDePixel(float v, int16_t limite);

private:
    bool Calificada(int16_t col, int16_t fila, bool sinVecinos) const;
    size_t Posicion(int16_t col, int16_t fila) const;

    FuenteAzarReloj propia_;
    FuenteAzar* azar_;
    std::vector<EstadoParcela> estado_;
    std::vector<Objeto> contenido_;
    int16_t columnasArrays_ = 0, filasArrays_ = 0;
};
