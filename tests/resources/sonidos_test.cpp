// The nine built-in sound effects: each a RIFF WAVE of PCM mono with the rate, sample width and length of
// the game's table, read here by a parser of the test's own; none clips, each starts and ends at rest, and
// their loudness is matched.

#include "platform/drawing/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Checks the stored sound effects by finding each one by name, parsing its bytes and measuring the
// samples. A table row gives the expected format and length, and Leer turns the resource bytes
// into a Wave with samples scaled to -1 to 1, or gives a reason for failure. The parameterised
// tests take one row at a time, while the loudness test walks the whole table because it compares
// the effects with each other. A last test asks for names and a type that must not be found.
struct Efecto {
    const char* nombre;
    std::uint32_t frecuencia;
    std::uint16_t bits;
    double segundos;
};

const Efecto efectos[] = {
    {"FX01", 11025, 8, 7.21},
    {"FX02", 22050, 8, 0.05},
    {"FX03", 22050, 16, 0.21},
    {"FX04", 11025, 8, 0.14},
    {"FX05", 22050, 8, 0.37},
    {"FX06", 22050, 16, 0.67},
    {"FX07", 11025, 8, 1.97},
    {"FX08", 11025, 8, 1.06},
    {"FX09", 22050, 8, 2.82},
};

// The caller must have checked that four bytes exist at `at`. Widening before the shift keeps a
// top byte of 128 or more out of int's sign bit.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wave {
    std::uint16_t formato = 0, canales = 0, alineacion = 0, bits = 0;
    std::uint32_t frecuencia = 0, bytesPorSegundo = 0;
    std::vector<double> muestras; // -1 to 1
};

// Walks the chunks; fails on anything truncated or inconsistent.
std::optional<Wave> Leer(std::span<const std::uint8_t> b, std::string& error) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        error = "no RIFF WAVE header";
        return std::nullopt;
    }
    // The RIFF size leaves out the tag and the size field itself: a file of 52 bytes must say 44.
    if (Le32(b, 4) != b.size() - 8) {
        error = "RIFF size " + std::to_string(Le32(b, 4)) + " for " + std::to_string(b.size()) + " bytes";
        return std::nullopt;
    }
    Wave w;
    bool fmt = false, data = false;
    std::size_t p = 12;
    while (p + 8 <= b.size()) {
        const std::string id(b.begin() + p, b.begin() + p + 4);
        const std::uint32_t tam = Le32(b, p + 4);
        if (p + 8 + tam > b.size()) {
            error = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        // A fmt chunk under 16 bytes is skipped like an unknown one, so it ends in one of the
        // errors about a missing or late fmt.
        if (id == "fmt " && tam >= 16) {
            w.formato = Le16(b, p + 8);
            w.canales = Le16(b, p + 10);
            w.frecuencia = Le32(b, p + 12);
            w.bytesPorSegundo = Le32(b, p + 16);
            w.alineacion = Le16(b, p + 20);
            w.bits = Le16(b, p + 22);
            fmt = true;
        } else if (id == "data") {
            if (!fmt) {
                error = "data before fmt";
                return std::nullopt;
            }
            for (std::size_t i = 0; i + w.alineacion <= tam; i += w.alineacion) {
                // Eight-bit samples are unsigned around 128, so 128 becomes 0 and 0 becomes -1.
                // Wider ones are signed: the cast turns 0x8000 into -32768, also -1.
                if (w.bits == 8)
                    w.muestras.push_back((b[p + 8 + i] - 128) / 128.0);
                else
                    w.muestras.push_back(static_cast<std::int16_t>(Le16(b, p + 8 + i)) / 32768.0);
            }
            data = true;
        }
        // Chunks are padded to an even length: a tam of 551 advances 560 bytes. If the final pad
        // byte is absent, p ends one past the size and the check below fails.
        p += 8 + tam + (tam & 1);
    }
    if (p != b.size()) {
        error = "trailing bytes after the last chunk";
        return std::nullopt;
    }
    if (!fmt || !data) {
        error = "fmt or data chunk missing";
        return std::nullopt;
    }
    return w;
}

// Power of the loudest 50 ms, in dB below full scale.
double PicoRms(const std::vector<double>& s, std::uint32_t frecuencia) {
    // The window is 551 samples at 11025 Hz, or the whole sound when it is shorter.
    const std::size_t v = std::min<std::size_t>(s.size(), frecuencia / 20);
    double suma = 0, maxima = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        suma += s[i] * s[i];
        // Dropping the square that leaves the window keeps a running sum, with no need to add up
        // the window again at each sample.
        if (i >= v) suma -= s[i - v] * s[i - v];
        maxima = std::max(maxima, suma);
    }
    // The factor is 10 because this is mean power, not amplitude: a steady 0.5 gives 0.25, about
    // -6 dB.
    return 10.0 * std::log10(maxima / static_cast<double>(v));
}

class Efectos : public testing::TestWithParam<Efecto> {};

TEST_P(Efectos, FormatAndLengthMatchTheTable) {
    const Efecto& e = GetParam();
    const auto datos = platform::FindResource(e.nombre, "WAVE");
    ASSERT_TRUE(datos.has_value()) << e.nombre << " is not among the resources";
    std::string error;
    const auto w = Leer(*datos, error);
    ASSERT_TRUE(w.has_value()) << error;
    EXPECT_EQ(w->formato, 1) << "PCM";
    EXPECT_EQ(w->canales, 1) << "mono";
    EXPECT_EQ(w->frecuencia, e.frecuencia);
    EXPECT_EQ(w->bits, e.bits);
    EXPECT_EQ(w->alineacion, e.bits / 8);
    EXPECT_EQ(w->bytesPorSegundo, e.frecuencia * (e.bits / 8u));
    const double segundos = static_cast<double>(w->muestras.size()) / e.frecuencia;
    // One sample of tolerance, as the table's seconds are rounded: 0.05 s at 22050 Hz is 1102.5
    // samples, so 1102 and 1103 both pass.
    EXPECT_LE(std::abs(segundos - e.segundos), 1.0 / e.frecuencia) << segundos << " s";
}

TEST_P(Efectos, NeitherClipsNorClicks) {
    const Efecto& e = GetParam();
    const auto datos = platform::FindResource(e.nombre, "WAVE");
    ASSERT_TRUE(datos.has_value());
    std::string error;
    const auto w = Leer(*datos, error);
    ASSERT_TRUE(w.has_value()) << error;
    // front and back below need at least one sample.
    ASSERT_FALSE(w->muestras.empty());
    double pico = 0;
    for (double v : w->muestras) pico = std::max(pico, std::abs(v));
    EXPECT_LT(pico, 0.95) << "no headroom left";
    EXPECT_GT(pico, 0.1) << "next to silent";
    // Faded in and out: the first and last samples are at rest.
    EXPECT_LT(std::abs(w->muestras.front()), 0.02);
    // In 8 bits this allows 126 to 130, since 2/128 is 0.016 and 3/128 is 0.023.
    EXPECT_LT(std::abs(w->muestras.back()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Recursos, Efectos, testing::ValuesIn(efectos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Sonidos, LoudnessIsMatchedAcrossEffects) {
    std::vector<double> niveles;
    for (const Efecto& e : efectos) {
        const auto datos = platform::FindResource(e.nombre, "WAVE");
        ASSERT_TRUE(datos.has_value()) << e.nombre;
        std::string error;
        const auto w = Leer(*datos, error);
        ASSERT_TRUE(w.has_value()) << e.nombre << ": " << error;
        niveles.push_back(PicoRms(w->muestras, e.frecuencia));
    }
    // Sorting a copy leaves niveles in table order, which the loop below needs to name the effect.
    std::vector<double> orden = niveles;
    std::sort(orden.begin(), orden.end());
    // With nine levels this is the fifth, and one odd effect hardly moves it, as it would a mean.
    const double mediana = orden[orden.size() / 2];
    for (std::size_t i = 0; i < niveles.size(); ++i)
        EXPECT_LE(std::abs(niveles[i] - mediana), 3.5) << efectos[i].nombre << " at " << niveles[i] << " dB";
}

TEST(Sonidos, OnlyTheNineEffectsAreStored) {
    EXPECT_FALSE(platform::FindResource("FX10", "WAVE").has_value());
    EXPECT_FALSE(platform::FindResource("FX00", "WAVE").has_value());
    EXPECT_FALSE(platform::FindResource("FX1", "WAVE").has_value());
    EXPECT_FALSE(platform::FindResource("FX01", "PNG").has_value());
}

} // namespace
