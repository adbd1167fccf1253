// The tiles of the sprite sheet by what they show: 10 columns by 2 rows of 50-pixel squares.
#pragma once

#include <cstdint>

struct Ficha {
    std::int16_t col = 0, fila = 0;
    friend bool operator==(Ficha, Ficha) = default;
};

namespace fichas {

// Row 0: open ground with its count of burning neighbours, 0 to 8 (the column is the count), and flames.
constexpr Ficha Abierta(std::int16_t vecinos) { return {vecinos, 0}; }
inline constexpr Ficha Llamas{9, 0};

// Row 1.
inline constexpr Ficha Bosque{0, 1};      // a covered plot
inline constexpr Ficha BosqueClaro{1, 1}; // the pressed look and the hint
inline constexpr Ficha Marca{2, 1};
inline constexpr Ficha Dinamita{3, 1}; // lit, before the fuse's first tick
// The fuse's countdown, ticks 1 to 4: 00:03, 00:02, 00:01, 00:00.
constexpr Ficha Cuenta(std::int16_t mecha) { return {static_cast<std::int16_t>(mecha + 3), 1}; }
inline constexpr Ficha Buho{8, 1};
inline constexpr Ficha BosqueQuemado{9, 1}; // the hidden fire an owl points at

} // namespace fichas
