// The game's own random source.
#include "game/Azar.h"

#include <chrono>

namespace {

uint64_t Mezclar(uint64_t x) { // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t Reloj() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

FuenteAzarReloj::FuenteAzarReloj() : estado_(Mezclar(Reloj())) {}

float FuenteAzarReloj::Siguiente() {
    // The clock is mixed into the running state, never substituted for it.
    estado_ = Mezclar(estado_ ^ Reloj());
    return static_cast<float>(estado_ >> 40) * (1.0f / 16777216.0f); // 24 bits: exact, below 1
}
