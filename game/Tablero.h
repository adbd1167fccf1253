// The board model of one game: what every plot hides and shows, the random draws, the dealing, the hint
// and the geometry of the board surface. It knows nothing of windows, so a board can be dealt and queried
// on its own; the running game over it is the rules' (game/Reglas.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/Azar.h"

enum class EstadoParcela : int16_t { Cubierta = 0, Marcada = 1, Descubierta = 2 };
enum class Objeto : int16_t { Nada = 0, Incendio = 1, Dinamita = 2, Buho = 3 };

// A plot by column and row, both from 1.
struct Parcela {
    int16_t col = 0, fila = 0;
    friend bool operator==(Parcela, Parcela) = default;
};

// A pixel of the board surface.
struct PuntoSuperficie {
    int32_t x = 0, y = 0;
};

// Board size and item counts, fixed for the life of a board.
struct Medidas {
    int16_t Columnas = 0;
    int16_t Filas = 0;
    int16_t NumIncendios = 0;
    int16_t NumDinamitas = 0;
    int16_t NumBuhos = 0;
};

class Tablero {
public:
    static constexpr int16_t Paso = 51; // pixel pitch of the plots
    static constexpr int16_t LadoFicha = 50;
    // Random tries of ElegirPista before it falls back to scanning the board.
    static constexpr int32_t MaxIntentosPista = 1000;

    Tablero(const Medidas& medidas, FuenteAzar& azar);
    Tablero(const Tablero&) = delete;
    Tablero& operator=(const Tablero&) = delete;

    const int16_t Columnas;
    const int16_t Filas;
    const int16_t NumIncendios;
    const int16_t NumDinamitas;
    const int16_t NumBuhos;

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
    Parcela ParcelaDe(int16_t indice) const { return {ColumnaDe(indice), FilaDe(indice)}; }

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
    static PuntoSuperficie CentroDe(Parcela p) {
        return {IzquierdaDe(p.col) + LadoFicha / 2, ArribaDe(p.fila) + LadoFicha / 2};
    }
    int32_t AnchoSuperficie() const { return Columnas * Paso + 2; }
    int32_t AltoSuperficie() const { return Filas * Paso + 2; }
    // (R(v) div 51) + 1, R rounding halves to even; none when that is below 1 or above limite (which
    // covers every value too large for 16 bits) or v is not a number.
    static std::optional<int16_t> ParcelaDePixel(float v, int16_t limite);
    // The plot under a pixel of the surface; none off the board.
    std::optional<Parcela> ParcelaEn(float x, float y) const;

private:
    bool Calificada(int16_t col, int16_t fila, bool sinVecinos) const;
    size_t Posicion(int16_t col, int16_t fila) const;

    FuenteAzar& azar_;
    std::vector<EstadoParcela> estado_;
    std::vector<Objeto> contenido_;
};
