// Synthesises the game's sound effects and writes them as RIFF WAVE files (PCM, mono), effect N as FXNN.wav,
// into the folder given on the command line, after it the effects as NUMBER=NAME by the names of the game's
// list (support/Efecto.h). Everything is computed here from oscillators, filtered noise and envelopes; a fixed
// seed makes every build produce the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "Onda.h"
#include "Sintesis.h"

namespace {

using namespace sonidos;

// Win: a bright fanfare in C major, then a held chord that shimmers away.
Muestras Fanfarria(std::size_t n, double fs) {
    // `inicio` and `dur` are in seconds, `nota` counts semitones from the A below A5 (so A5 is 12
    // and C4 is -9), and `vol` scales the note.
    struct Toque {
        double inicio, dur;
        int nota;
        double vol;
    };
    const int G4 = -2, C5 = 3, E5 = 7, G5 = 10, A5 = 12, F5 = 8, D5 = 5, C6 = 15, E4 = -5, C4 = -9, G3 = -14;
    const std::vector<Toque> toques = {
        {0.00, 0.12, G4, 0.8},  {0.15, 0.12, C5, 0.8},  {0.30, 0.12, E5, 0.85}, {0.45, 0.50, G5, 1.0},
        {0.45, 0.50, E5, 0.5},  {1.05, 0.12, E5, 0.8},  {1.20, 0.60, G5, 1.0},  {1.20, 0.60, C5, 0.5},
        {1.95, 0.16, A5, 0.85}, {2.13, 0.16, G5, 0.85}, {2.31, 0.16, F5, 0.85}, {2.49, 0.16, E5, 0.85},
        {2.67, 0.16, D5, 0.85}, {2.85, 0.30, E5, 0.9},  {3.25, 2.20, C6, 0.8},  {3.25, 2.20, G5, 0.7},
        {3.25, 2.20, E5, 0.7},  {3.25, 2.20, C5, 0.7},  {3.25, 2.20, C4, 0.5},  {3.25, 2.20, G3, 0.35},
        {3.25, 2.20, E4, 0.3},
    };
    Muestras s(n, 0.0);
    for (const Toque& t : toques) {
        const double f = Nota(t.nota);
        double fase = 0;
        const std::size_t i0 = static_cast<std::size_t>(t.inicio * fs);
        for (std::size_t i = i0; i < n; ++i) {
            const double tt = (i - i0) / fs;
            const double e = EnvolventeNota(tt, 0.025, t.dur, t.dur > 1.0 ? 0.9 : 0.08);
            // A note rings on past its length until the envelope is below 1e-4. The test on `tt`
            // keeps a faint start from ending the note at once.
            if (tt > t.dur && e < 1e-4) break;
            const double vibrato = tt > 0.15 ? 1.0 + 0.004 * std::sin(dosPi * 5.5 * tt) : 1.0;
            const double brillo = 0.45 + 0.25 * std::exp(-tt / 0.15);
            // Adding up the phase keeps the wave continuous while the vibrato changes the
            // frequency; f * tt would make it jump.
            fase += dosPi * f * vibrato / fs;
            s[i] += t.vol * e * Metal(fase, f, brillo, fs);
        }
    }
    // Timpani under the phrase ends, and sparkles over the held chord.
    for (double inicio : {0.45, 1.20, 3.25}) {
        const std::size_t i0 = static_cast<std::size_t>(inicio * fs);
        for (std::size_t i = i0; i < n && i < i0 + static_cast<std::size_t>(0.8 * fs); ++i) {
            const double tt = (i - i0) / fs;
            // The frequency heard is the slope of the phase, 98 - 20 * tt: it slides from 98 Hz to
            // 82 Hz over the 0.8 s.
            s[i] += 1.2 * std::exp(-tt / 0.18) * std::sin(dosPi * (98.0 - 10.0 * tt) * tt);
        }
    }
    Ruido r(11);
    for (int k = 0; k < 14; ++k) {
        // One sparkle about every 0.22 s, shifted a little by noise so that they do not tick
        // evenly. Later ones are fainter: the last, near 6.36 s, has about 0.32 of the first's
        // strength.
        const double inicio = 3.5 + 0.22 * k + 0.05 * r.Blanco();
        const double f = Nota(std::vector<int>{C6, 19, 22, 27}[k % 4]);
        const std::size_t i0 = static_cast<std::size_t>(inicio * fs);
        for (std::size_t i = i0; i < n && i < i0 + static_cast<std::size_t>(0.5 * fs); ++i) {
            const double tt = (i - i0) / fs;
            s[i] += 0.25 * std::exp(-tt / 0.12) * std::exp(-(inicio - 3.5) / 2.5) * std::sin(dosPi * f * tt);
        }
    }
    const double total = n / fs;
    // Fades the last 0.8 s: the argument falls from 1 at 6.41 s to 0 at 7.21 s, so the sound does
    // not stop abruptly.
    for (std::size_t i = 0; i < n; ++i) s[i] *= Suave((total - i / fs) / 0.8);
    return s;
}

// Mark and fuse second: a short wooden tick.
Muestras Tic(std::size_t n, double fs) {
    Muestras s(n);
    // Each effect has a generator of its own with its own seed, so a change to one leaves the
    // bytes of the others as they are.
    Ruido r(2);
    Biquad bp;
    bp.PasoBanda(fs, 3200, 2.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        const double tono = std::sin(dosPi * 1750 * t) + 0.6 * std::sin(dosPi * 2630 * t + 0.7);
        // Both parts die quickly, the noise of the strike with 1.5 ms and the tone with 8 ms;
        // after the effect's 0.05 s the tone's factor is down to about 0.002.
        s[i] = std::exp(-t / 0.008) * tono + 1.5 * std::exp(-t / 0.0015) * bp(r.Blanco());
    }
    return s;
}

// Soft open: a round rising plop with a breath of leaves.
Muestras AbrirSuave(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(3);
    Biquad bp;
    bp.PasoBanda(fs, 2600, 1.2);
    double fase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        // Rises from 520 Hz towards 820: at 0.04 s it is near 710. A moving frequency has to be
        // summed into `fase`, as f * t would give the wrong pitch.
        const double f = 520 + 300 * (1 - std::exp(-t / 0.04));
        fase += dosPi * f / fs;
        const double e = Suave(t / 0.008) * std::exp(-t / 0.055);
        s[i] = e * (std::sin(fase) + 0.15 * std::sin(2 * fase)) + 0.35 * std::exp(-t / 0.03) * bp(r.Blanco());
    }
    return s;
}

// Flood and new game: a deeper, falling thock.
Muestras AbrirHondo(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(4);
    Biquad lp;
    lp.PasoBajo(fs, 1400);
    double fase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        // Falls from 350 Hz towards 200, the reverse of AbrirSuave: at 0.03 s it is near 255.
        const double f = 200 + 150 * std::exp(-t / 0.03);
        fase += dosPi * f / fs;
        const double e = Suave(t / 0.006) * std::exp(-t / 0.04);
        s[i] = e * (std::sin(fase) + 0.3 * std::sin(2 * fase)) + 0.5 * std::exp(-t / 0.018) * lp(r.Blanco());
    }
    return s;
}

// Fire: a whoosh of flame, noise swept up and back down, with crackles.
Muestras Llamarada(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(5);
    Biquad bp, bp2, crack;
    crack.PasoBanda(fs, 2500, 1.5);
    const double total = n / fs;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        const double x = t / total;
        // The centre starts at 350 Hz, peaks at 2950 and comes back. The power 0.7 moves the peak
        // forward: it comes where pow(x, 0.7) is 0.5, at x = 0.37, about 0.14 s into the 0.37 s.
        const double centro = 350 + 2600 * std::sin(std::numbers::pi * std::pow(x, 0.7));
        bp.PasoBanda(fs, centro, 0.9);
        bp2.PasoBanda(fs, centro * 0.5, 0.9);
        const double e = Suave(t / 0.06) * std::pow(1 - x, 1.3);
        const double w = r.Blanco();
        double c = 0;
        // A crackle is a single loud sample, which `crack` turns into a short ring; in between it
        // is fed zeros. At 22050 samples a second the chance of 0.004 makes about 88 a second.
        if (r.Uniforme() < 0.004) c = r.Blanco() * 6.0;
        s[i] = e * (bp(w) + 0.8 * bp2(w)) * 2.2 + 0.6 * e * crack(c);
    }
    return s;
}

// Owl: hoo ... hoo-oo, a soft hollow tone with breath.
Muestras Buho(std::size_t n, double fs) {
    Muestras s(n, 0.0);
    Ruido r(6);
    Biquad aliento;
    aliento.PasoBanda(fs, 700, 1.5);
    struct Ululato {
        double inicio, dur, f0, f1;
    };
    const Ululato u[] = {{0.02, 0.20, 395, 372}, {0.31, 0.34, 410, 352}};
    for (const Ululato& h : u) {
        double fase = 0;
        const std::size_t i0 = static_cast<std::size_t>(h.inicio * fs);
        const std::size_t i1 = std::min(n, i0 + static_cast<std::size_t>(h.dur * fs));
        for (std::size_t i = i0; i < i1; ++i) {
            const double x = (i - i0) / (h.dur * fs);
            // `x` runs from 0 to 1 over the hoot, so `x * h.dur` is the time in seconds, and the
            // pitch wobbles by 6 Hz either way, six times a second.
            const double f = h.f0 + (h.f1 - h.f0) * Suave(x) + 6 * std::sin(dosPi * 6 * x * h.dur);
            fase += dosPi * f / fs;
            const double e = Suave(x / 0.18) * Suave((1 - x) / 0.35);
            s[i] += e * (std::sin(fase) + 0.12 * std::sin(2 * fase) + 0.05 * std::sin(3 * fase)) +
                    0.12 * e * aliento(r.Blanco());
        }
    }
    return s;
}

// Loss: the forest burning down, a low rumble with crackles and a falling moan under it.
Muestras Rescoldo(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(7);
    Biquad lp, lp2, crack;
    lp.PasoBajo(fs, 260, 0.9);
    lp2.PasoBajo(fs, 0.8, 0.7);
    crack.PasoBanda(fs, 1800, 1.3);
    const double total = n / fs;
    double fase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        // Noise below about 0.8 Hz is a slow drift around 0, so the rumble swells and sinks around
        // its normal strength.
        const double ondula = 1.0 + 3.0 * lp2(r.Blanco());
        const double e = Suave(t / 0.12) * Suave((total - t) / 0.8);
        double c = 0;
        if (r.Uniforme() < 0.0025) c = r.Blanco() * 8.0;
        // One octave down over the whole sound: 150 Hz at the start, 106 halfway, 75 at the end.
        const double f = 150 * std::pow(0.5, t / total);
        fase += dosPi * f / fs;
        s[i] = e * (3.5 * ondula * lp(r.Blanco()) + 0.9 * crack(c) + 0.18 * std::sin(fase));
    }
    return s;
}

// Fuse runs out: a blast, a falling boom and a rumble that settles.
Muestras Explosion(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(8);
    Biquad lp, escombros;
    escombros.PasoBanda(fs, 1500, 1.0);
    double fase = 0;
    const double total = n / fs;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i / fs;
        // Tuned anew at each sample, so the rumble grows duller: the cutoff falls from 2650 Hz to
        // about 1070 at 0.12 s and nears 150.
        lp.PasoBajo(fs, 150 + 2500 * std::exp(-t / 0.12), 0.8);
        const double golpe = std::exp(-t / 0.03) * r.Blanco();
        fase += dosPi * (35 + 55 * std::exp(-t / 0.15)) / fs;
        const double boom = std::exp(-t / 0.28) * std::sin(fase);
        const double rumor = std::exp(-t / 0.32) * lp(r.Blanco()) * 2.5;
        double c = 0;
        // Debris starts after 0.05 s and thins out. Before that the second test is not reached and
        // draws no number, so swapping the two would change all the noise that follows.
        if (t > 0.05 && r.Uniforme() < 0.003 * std::exp(-t / 0.4)) c = r.Blanco() * 5.0;
        s[i] = (golpe + 1.2 * boom + rumor + 0.4 * escombros(c)) * Suave((total - t) / 0.15);
    }
    return s;
}

// The ninth: morning in the forest, a soft wind and a few birds.
Muestras Bosque(std::size_t n, double fs) {
    Muestras s(n);
    Ruido r(9);
    Biquad viento, lento;
    viento.PasoBanda(fs, 500, 0.6);
    lento.PasoBajo(fs, 1.5, 0.7);
    for (std::size_t i = 0; i < n; ++i) {
        // The slow noise is made positive, so the gusts only add to the base of 0.5.
        s[i] = (0.5 + 4.0 * std::abs(lento(r.Blanco()))) * viento(r.Blanco()) * 0.5;
    }
    struct Trino {
        double inicio;
        double f;
        int notas;
    };
    const Trino trinos[] = {{0.30, 3600, 3}, {0.95, 4200, 2}, {1.55, 3300, 4}, {2.20, 3900, 2}};
    for (const Trino& tr : trinos) {
        for (int k = 0; k < tr.notas; ++k) {
            const double inicio = tr.inicio + 0.11 * k;
            const std::size_t i0 = static_cast<std::size_t>(inicio * fs);
            double fase = 0;
            for (std::size_t i = i0; i < n && i < i0 + static_cast<std::size_t>(0.08 * fs); ++i) {
                const double x = (i - i0) / (0.08 * fs);
                // Each note arches up by a quarter and back, every second one 8 % lower: at 3600
                // Hz the first peaks at 4500, the second at 4140.
                const double f = tr.f * (1.0 + 0.25 * std::sin(std::numbers::pi * x)) * (k % 2 ? 0.92 : 1.0);
                fase += dosPi * f / fs;
                // The squared sine is zero at both ends of the 0.08 s, so no note starts or stops
                // with a click.
                s[i] += 0.35 * std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x) * std::sin(fase);
            }
        }
    }
    return s;
}

// How the effect of that name in the game's list sounds.
struct Receta {
    const char* efecto;
    int frecuencia;
    int bits;
    double segundos;
    std::function<Muestras(std::size_t, double)> sintetizar;
};

} // namespace

// Returns 2 for a badly written command line and 1 for an effect without a recipe, a recipe
// without an effect or a failed write. All the recipes must be named in one call, and files
// written before a failure stay.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: " << argv[0] << " CARPETA [NUMERO=NOMBRE]...\n";
        return 2;
    }
    const std::filesystem::path carpeta = argv[1];
    const Receta recetas[] = {
        {"Victoria", 11025, 8, 7.21, Fanfarria},
        {"Tictac", 22050, 8, 0.05, Tic},
        {"Cerca", 22050, 16, 0.21, AbrirSuave},
        {"Claro", 11025, 8, 0.14, AbrirHondo},
        {"Llamas", 22050, 8, 0.37, Llamarada},
        {"Buho", 22050, 16, 0.67, Buho},
        {"Derrota", 11025, 8, 1.97, Rescoldo},
        {"Explosion", 11025, 8, 1.06, Explosion},
        {"SinUso", 22050, 8, 2.82, Bosque},
    };
    // Every effect of the list has its recipe and every recipe its effect, so that neither drifts alone.
    std::vector<std::string> usadas;
    std::error_code ec;
    std::filesystem::create_directories(carpeta, ec);
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::size_t igual = arg.find('=');
        const std::string numero = igual == std::string::npos ? "" : arg.substr(0, igual);
        const std::string nombre = igual == std::string::npos ? "" : arg.substr(igual + 1);
        if (numero.empty() || numero.size() > 2 || numero.find_first_not_of("0123456789") != std::string::npos) {
            std::cerr << "efecto mal escrito: " << arg << " (NUMERO=NOMBRE)\n";
            return 2;
        }
        const auto receta =
            std::find_if(std::begin(recetas), std::end(recetas), [&](const Receta& r) { return nombre == r.efecto; });
        if (receta == std::end(recetas)) {
            std::cerr << "no hay receta para el efecto " << nombre << '\n';
            return 1;
        }
        usadas.push_back(nombre);
        const Receta& e = *receta;
        // Rounded to whole samples: 7.21 s at 11025 Hz is 79490.25, so 79490.
        const std::size_t n = static_cast<std::size_t>(std::llround(e.segundos * e.frecuencia));
        Muestras s = e.sintetizar(n, e.frecuencia);
        Acabar(s, e.frecuencia);
        const std::vector<std::uint8_t> bytes = Wave(s, e.frecuencia, e.bits);
        // "7" gives FX07.wav and "12" gives FX12.wav. The check above allows at most two digits,
        // without which the unsigned 2 - size would wrap round.
        const std::filesystem::path ruta = carpeta / ("FX" + std::string(2 - numero.size(), '0') + numero + ".wav");
        std::ofstream f(ruta, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Catches a file that could not be opened too, since the stream is then already in a
        // failed state.
        if (!f) {
            std::cerr << "no se pudo escribir " << ruta << '\n';
            return 1;
        }
    }
    for (const Receta& r : recetas) {
        if (std::find(usadas.begin(), usadas.end(), r.efecto) == usadas.end()) {
            std::cerr << "la receta " << r.efecto << " no es de ningún efecto de la lista\n";
            return 1;
        }
    }
    return 0;
}
