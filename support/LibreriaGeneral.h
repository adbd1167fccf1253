#pragma once
// The support module of the game: sound effects, a timed pause and the picture-size conversions.

#include <cstdint>

#include "platform/DeviceContext.h"

namespace support {

// Plays effect "FX" + two digits of type "WAVE" from the executable's resources; one effect at a time.
// While waiting, the pointer shows the hourglass. A missing resource or no audio device: silence.
void ReproducirSonido(std::int16_t numero, bool esperarFin = true);

// Waits the given milliseconds on the tick count (wrap-safe). Without sinEventos the program keeps
// handling its events meanwhile; with it nothing else happens until the time is up.
void Esperar(std::int32_t milisegundos, bool sinEventos = false);

std::int32_t HimetricAPixelesX(const platform::DeviceContext& dc, std::int32_t himetric);
std::int32_t HimetricAPixelesY(const platform::DeviceContext& dc, std::int32_t himetric);

} // namespace support

#include <functional>

namespace support {
// The game's trace observer hears every effect asked of ReproducirSonido (number, waiting); empty: none.
void EstablecerObservadorSonido(std::function<void(std::int16_t, bool)> observador);
} // namespace support
