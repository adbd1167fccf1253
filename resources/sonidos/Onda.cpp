/*
 * Turns the samples of an effect into the bytes of a WAVE file, in two steps that share no state.
 * Acabar rewrites the samples in place; Wave then only reads them, building header and data
 * through the little-endian writers below. Acabar goes first, because Wave applies no gain of its
 * own and clips whatever lies beyond -1 to 1.
 */
#include "Onda.h"

#include <algorithm>
#include <cmath>

namespace sonidos {

namespace {

void Escribir16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Escribir32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Escribir16(b, static_cast<std::uint16_t>(v & 0xFFFF));
    Escribir16(b, static_cast<std::uint16_t>(v >> 16));
}
void EscribirEtiqueta(std::vector<std::uint8_t>& b, const char* etiqueta) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(etiqueta[i]));
}

} // namespace

// Levels: short fades at both ends keep the first and last samples at rest; then every effect is scaled
// so that its loudest 50 ms carry the same power, measured above a low cut as the ear weighs it (a rumble
// needs more power to sound as loud), and held below the peak ceiling.
void Acabar(Muestras& s, double fs) {
    // At 44100 Hz this is 88 + 1 = 89 samples; the quarter cap keeps the two fades from
    // overlapping in a very short effect.
    const std::size_t entrada = std::min(s.size() / 4, static_cast<std::size_t>(0.002 * fs) + 1);
    const std::size_t salida = std::min(s.size() / 4, static_cast<std::size_t>(0.010 * fs) + 1);
    for (std::size_t i = 0; i < entrada; ++i) s[i] *= static_cast<double>(i) / entrada;
    for (std::size_t i = 0; i < salida; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / salida;

    Biquad corte;
    corte.PasoAlto(fs, 150.0);
    Muestras pesada(s.size());
    std::transform(s.begin(), s.end(), pesada.begin(), [&](double v) { return corte(v); });
    const std::size_t ventana = std::max<std::size_t>(1, std::min(s.size(), static_cast<std::size_t>(0.05 * fs)));
    double suma = 0;
    for (std::size_t i = 0; i < ventana; ++i) suma += pesada[i] * pesada[i];
    double maxima = suma;
    for (std::size_t i = ventana; i < s.size(); ++i) {
        // The window slides by adding the square that enters and dropping the one that leaves,
        // instead of summing it all again.
        suma += pesada[i] * pesada[i] - pesada[i - ventana] * pesada[i - ventana];
        maxima = std::max(maxima, suma);
    }
    // The floor keeps a silent effect from dividing by zero below.
    const double rms = std::sqrt(std::max(maxima, 1e-12) / ventana);
    const double objetivo = std::pow(10.0, -16.0 / 20.0);
    const double techo = std::pow(10.0, -1.5 / 20.0);
    double pico = 0;
    for (double v : s) pico = std::max(pico, std::abs(v));
    // The smaller gain wins: an rms of 0.05 and a peak of 0.5 allow about 3.17 and 1.68, so the
    // ceiling decides and the power stays under the target.
    const double escala = std::min(objetivo / rms, techo / std::max(pico, 1e-12));
    for (double& v : s) v *= escala;
}

std::vector<std::uint8_t> Wave(const Muestras& s, int frecuencia, int bits) {
    const std::uint16_t bloque = static_cast<std::uint16_t>(bits / 8);
    const std::uint32_t datos = static_cast<std::uint32_t>(s.size() * bloque);
    const std::uint32_t relleno = datos % 2; // chunks keep an even size
    std::vector<std::uint8_t> b;
    b.reserve(4 + 8 + (8 + 16) + (8 + datos + relleno));
    EscribirEtiqueta(b, "RIFF");
    // Counts everything after this field, padding included, while the data chunk's own size leaves
    // the padding out: 101 samples of 8 bits give 138 here and 101 there.
    Escribir32(b, 4 + (8 + 16) + (8 + datos + relleno));
    EscribirEtiqueta(b, "WAVE");
    EscribirEtiqueta(b, "fmt ");
    Escribir32(b, 16);
    Escribir16(b, 1); // PCM
    Escribir16(b, 1); // mono
    Escribir32(b, static_cast<std::uint32_t>(frecuencia));
    Escribir32(b, static_cast<std::uint32_t>(frecuencia) * bloque);
    Escribir16(b, bloque);
    Escribir16(b, static_cast<std::uint16_t>(bits));
    EscribirEtiqueta(b, "data");
    Escribir32(b, datos);
    for (double v : s) {
        if (bits == 8) {
            // Eight-bit samples are unsigned around 128: -1, 0 and 1 become 1, 128 and 255.
            b.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(v * 127.0) + 128, 1L, 255L)));
        } else {
            Escribir16(b,
                       static_cast<std::uint16_t>(
                           static_cast<std::int16_t>(std::clamp(std::lround(v * 32767.0), -32767L, 32767L))));
        }
    }
    if (relleno) b.push_back(bits == 8 ? 128 : 0);
    return b;
}

} // namespace sonidos
