#pragma once
// The support module of the game: sound effects, a timed pause and the picture-size conversions.

#include <cstdint>

#include "platform/drawing/DeviceContext.h"

namespace support {

// The built-in effects by the moment that plays them; the value is the effect's number.
enum class Efecto : std::int16_t {
    Victoria = 1,  // the game is won
    Tictac = 2,    // a mark set or taken away; each of the first four seconds of a burning fuse
    Cerca = 3,     // a plot opened next to fire
    Claro = 4,     // a new game; a plot opened with no fire around; a mark toggled on a plot hiding nothing
    Llamas = 5,    // a fire opened
    Buho = 6,      // an owl found while a fire still hides
    Derrota = 7,   // the game is lost
    Explosion = 8, // a fuse runs out
    SinUso = 9,    // built in, played by nothing
};

// Plays effect "FX" + two digits of type "WAVE" from the executable's resources; one effect at a time.
// While waiting, the pointer shows the hourglass. A missing resource or no audio device: silence.
void ReproducirSonido(std::int16_t numero, bool esperarFin = true);
inline void ReproducirSonido(Efecto efecto, bool esperarFin = true) {
    ReproducirSonido(static_cast<std::int16_t>(efecto), esperarFin);
}

// Waits the given milliseconds on the tick count (wrap-safe). Without sinEventos the program keeps
// handling its events meanwhile; with it nothing else happens until the time is up.
void Esperar(std::int32_t milisegundos, bool sinEventos = false);

std::int32_t HimetricAPixelesX(const platform::DeviceContext& dc, std::int32_t himetric);
std::int32_t HimetricAPixelesY(const platform::DeviceContext& dc, std::int32_t himetric);

} // namespace support
