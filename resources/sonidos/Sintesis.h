#pragma once
// The building blocks of the effects: deterministic noise, a filter, envelopes, pitches and a voice.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace sonidos {

constexpr double dosPi = 2.0 * std::numbers::pi;

using Muestras = std::vector<double>;

// A small deterministic generator (xorshift64*), so the noise is the same on every machine.
class Ruido {
public:
    explicit Ruido(std::uint64_t semilla) : estado_(semilla) {}
    double Blanco() { // uniform in [-1, 1)
        estado_ ^= estado_ >> 12;
        estado_ ^= estado_ << 25;
        estado_ ^= estado_ >> 27;
        const std::uint64_t v = estado_ * 2685821657736338717ULL;
        return static_cast<double>(v >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }
    double Uniforme() { return 0.5 * (Blanco() + 1.0); }

private:
    std::uint64_t estado_;
};

// RBJ biquad; its coefficients may be recomputed every sample for sweeps.
class Biquad {
public:
    void PasoBajo(double fs, double f, double q = 0.707) { Calcular(fs, f, q, 0); }
    void PasoAlto(double fs, double f, double q = 0.707) { Calcular(fs, f, q, 1); }
    void PasoBanda(double fs, double f, double q) { Calcular(fs, f, q, 2); }
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void Calcular(double fs, double f, double q, int tipo) {
        f = std::clamp(f, 10.0, 0.45 * fs);
        const double w = dosPi * f / fs;
        const double alfa = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        if (tipo == 0) {
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
        } else if (tipo == 1) {
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
        } else {
            b0 = alfa;
            b1 = 0;
            b2 = -alfa;
        }
        const double a0 = 1 + alfa;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alfa) / a0;
    }
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline double Suave(double x) { // 0 to 1 with zero slope at both ends
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Attack, hold and exponential release of a note lasting `dur` seconds, at time t from its start.
inline double EnvolventeNota(double t, double ataque, double dur, double caida) {
    if (t < 0) return 0;
    if (t < ataque) return Suave(t / ataque);
    if (t < dur) return 1.0 - 0.25 * (t - ataque) / std::max(dur - ataque, 1e-9);
    return 0.75 * std::exp(-(t - dur) / caida);
}

inline double Nota(int semitonosDesdeLa4) { return 440.0 * std::pow(2.0, semitonosDesdeLa4 / 12.0); }

// A brass-like voice: harmonics falling off with their number, none above the band limit of the rate.
inline double Metal(double fase, double f, double brillo, double fs) {
    double s = 0;
    for (int k = 1; k <= 12; ++k) {
        if (k * f > 0.42 * fs) break;
        s += std::sin(k * fase) * std::pow(brillo, k - 1) / k;
    }
    return s;
}

} // namespace sonidos
