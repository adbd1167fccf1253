#pragma once
// The support module of the game: sound effects, a timed pause and the picture-size conversions.

#include <cstdint>

#include "platform/drawing/DeviceContext.h"
#include "support/Efecto.h"

namespace support {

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
