#pragma once
// From samples to the bytes of an effect: levels evened out, then a RIFF WAVE file (PCM, mono).

#include <cstdint>
#include <vector>

#include "Sintesis.h"

namespace sonidos {

void Acabar(Muestras& s, double fs);
std::vector<std::uint8_t> Wave(const Muestras& s, int frecuencia, int bits);

} // namespace sonidos
